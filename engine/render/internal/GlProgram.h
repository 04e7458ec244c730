#pragma once
// One linked GLSL program with its uniform locations looked up once. Internal to engine/render;
// GL names are plain unsigned ints here so that no GL header leaks out of the .cpp files. Like
// every GL holder of the renderer it frees its objects in Release(), called while its context
// is current, never in its destructor (the context may have gone first, taking them along).
#include <string>
#include <unordered_map>

namespace engine {

class ProgramBinaryCache;

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false, with `error` naming the program, the stage and the driver's
    /// log, when either fails. With a cache, links from the binary kept under `name` when the
    /// driver takes it, and otherwise compiles and keeps the result's binary there.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::string& error, ProgramBinaryCache* cache = nullptr);
    void Use() const;
    void Release();
    /// The uniform's location; -1 (ignored by GL) when the program has none of that name.
    int Uniform(const char* name) const;

private:
    bool LinkFromCache(const std::string& name, ProgramBinaryCache& cache);
    void KeepBinary(const std::string& name, ProgramBinaryCache& cache) const;

    unsigned _id = 0;
    mutable std::unordered_map<std::string, int> _uniforms;
};

}  // namespace engine
