/*
 * Builds GL programs, from a kept driver binary when there is one and from source otherwise. Build
 * tries the cache first, then compiles and links, and stores the new binary for next time. A
 * failed attempt deletes its program and leaves the id at 0. Uniform locations are looked up once
 * per name and kept until Release.
 */
#include "engine/render/internal/GlProgram.h"

#include <GLES3/gl3.h>

#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/internal/ProgramBinaryCache.h"

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length includes the terminating zero. At least one zero byte is kept, so an empty log
    // still reads as a valid empty string.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// Leaves the compile status unread; CompileFailure asks for it later if the link fails.
GLuint Compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

/// The shader's compile log when it failed to compile, else nothing.
std::optional<std::string> CompileFailure(GLuint shader) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return std::nullopt;
    return InfoLog(shader, false);
}

}  // namespace

void GlProgram::Release() {
    if (_id) glDeleteProgram(_id);
    _id = 0;
    // Locations belong to one linked program and mean nothing for the next.
    _uniforms.clear();
}

// Returns false both when no binary is kept and when the driver refuses it, and Build then
// compiles from source.
bool GlProgram::LinkFromCache(const std::string& name, ProgramBinaryCache& cache) {
    const ProgramBinary* binary = cache.Find(name);
    if (!binary) return false;
    _id = glCreateProgram();
    glProgramBinary(_id, binary->format, binary->bytes.data(), static_cast<GLsizei>(binary->bytes.size()));
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    // A driver update may refuse its own older binaries (with an error on the way): compiled anew.
    while (glGetError() != GL_NO_ERROR) {
    }
    Log::Info("renderer: compiling the " + name + " program: the driver refused its kept binary");
    glDeleteProgram(_id);
    _id = 0;
    return false;
}

void GlProgram::KeepBinary(const std::string& name, ProgramBinaryCache& cache) const {
    GLint length = 0;
    glGetProgramiv(_id, GL_PROGRAM_BINARY_LENGTH, &length);
    // A length of 0 means the driver offers no binary, so nothing is stored and the next Build
    // compiles again.
    if (length <= 0) return;
    ProgramBinary binary;
    binary.bytes.resize(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(_id, length, &written, &format, binary.bytes.data());
    if (written <= 0) return;
    // The driver may write fewer bytes than it announced, so the buffer is cut to the real size.
    binary.bytes.resize(static_cast<size_t>(written));
    binary.format = format;
    cache.Store(name, std::move(binary));
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string& error, ProgramBinaryCache* cache) {
    if (cache && LinkFromCache(name, *cache)) return true;
    // Every status query waits for the compiler (in a browser, a round trip to its GPU process),
    // so only the link's is asked for; the shaders' are looked at only when the link failed.
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    _id = glCreateProgram();
    glAttachShader(_id, vertex);
    glAttachShader(_id, fragment);
    // The hint takes effect at the next link, so it has to come before glLinkProgram.
    if (cache) glProgramParameteri(_id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(_id);
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // A shader that did not compile also fails the link, so the shaders are checked first to
        // report the real cause.
        if (const auto log = CompileFailure(vertex))
            error = "the " + name + " vertex shader does not compile: " + *log;
        else if (const auto log = CompileFailure(fragment))
            error = "the " + name + " fragment shader does not compile: " + *log;
        else
            error = "the " + name + " program does not link: " + InfoLog(_id, true);
        glDeleteProgram(_id);
        _id = 0;
    }
    // A shader still attached to a program is only marked here; GL frees it once the program is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (ok == GL_TRUE && cache) KeepBinary(name, *cache);
    return ok == GL_TRUE;
}

void GlProgram::Use() const {
    glUseProgram(_id);
}

int GlProgram::Uniform(const char* name) const {
    auto it = _uniforms.find(name);
    // A name the program does not use gives -1, which is kept too; glUniform calls ignore that
    // location.
    if (it == _uniforms.end()) it = _uniforms.emplace(name, glGetUniformLocation(_id, name)).first;
    return it->second;
}

}  // namespace engine
