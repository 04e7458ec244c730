#pragma once
#include <string>

namespace framework {

/// Carried by a template that a pools manager pools: the key of its pool.
class ITypedElement {
public:
    virtual ~ITypedElement() = default;
    virtual std::string TypeAsString() const = 0;
};

}  // namespace framework
