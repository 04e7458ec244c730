#include "engine/render/internal/GlProgram.h"

#include <GLES3/gl3.h>

#include <vector>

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

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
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
