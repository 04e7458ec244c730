#include "app/JsonFile.h"

#include <fstream>
#include <stdexcept>

namespace app {

void WriteJsonFile(const std::filesystem::path& path, const engine::Value& value) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << value.Dump(true) << "\n";
    file.close();
    if (!file) throw std::runtime_error(path.string() + ": cannot write the file");
}

}  // namespace app
