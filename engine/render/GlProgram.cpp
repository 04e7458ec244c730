#include "engine/render/internal/GlProgram.h"

#include <GLES3/gl3.h>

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
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const char* source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    log = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

void GlProgram::Release() {
    if (_id) glDeleteProgram(_id);
    _id = 0;
    _uniforms.clear();
}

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
    if (length <= 0) return;
    ProgramBinary binary;
    binary.bytes.resize(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(_id, length, &written, &format, binary.bytes.data());
    if (written <= 0) return;
    binary.bytes.resize(static_cast<size_t>(written));
    binary.format = format;
    cache.Store(name, std::move(binary));
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string& error, ProgramBinaryCache* cache) {
    if (cache && LinkFromCache(name, *cache)) return true;
    std::string log;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vertex) {
        error = "the " + name + " vertex shader does not compile: " + log;
        return false;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fragment) {
        glDeleteShader(vertex);
        error = "the " + name + " fragment shader does not compile: " + log;
        return false;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vertex);
    glAttachShader(_id, fragment);
    if (cache) glProgramParameteri(_id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(_id);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "the " + name + " program does not link: " + InfoLog(_id, true);
        glDeleteProgram(_id);
        _id = 0;
        return false;
    }
    if (cache) KeepBinary(name, *cache);
    return true;
}

void GlProgram::Use() const {
    glUseProgram(_id);
}

int GlProgram::Uniform(const char* name) const {
    auto it = _uniforms.find(name);
    if (it == _uniforms.end()) it = _uniforms.emplace(name, glGetUniformLocation(_id, name)).first;
    return it->second;
}

}  // namespace engine
