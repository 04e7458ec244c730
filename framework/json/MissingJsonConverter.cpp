/*
 * Shared() builds its converter on the first call and reuses it afterwards.
 */
#include "framework/json/MissingJsonConverter.h"

namespace framework {

MissingJsonConverter& MissingJsonConverter::Shared() {
    static MissingJsonConverter converter;
    return converter;
}

}  // namespace framework
