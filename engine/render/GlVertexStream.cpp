/*
 * Owns a vertex array with one vertex and one index buffer whose contents are replaced by each
 * upload. Create comes first, and Bind must precede UploadIndices.
 */
#include "engine/render/internal/GlVertexStream.h"

#include <GLES3/gl3.h>

namespace engine {

void GlVertexStream::Create(size_t stride, std::initializer_list<Attribute> attributes) {
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // The vertex array records this binding, so binding it later brings the index buffer along.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    GLuint index = 0;
    for (const Attribute& attribute : attributes) {
        glEnableVertexAttribArray(index);
        // Locations follow the order of the list, from 0. Each call also captures the buffer bound
        // to GL_ARRAY_BUFFER.
        glVertexAttribPointer(index++, attribute.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(attribute.offset));
    }
    glBindVertexArray(0);
}

void GlVertexStream::Release() {
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    _vertexArray = _vertexBuffer = _indexBuffer = 0;
}

void GlVertexStream::Bind() const {
    glBindVertexArray(_vertexArray);
}

// GL_ARRAY_BUFFER is not part of the vertex array's state, so this works without Bind.
void GlVertexStream::UploadVertices(const void* data, size_t bytes) const {
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

// Writes to the index buffer of whichever vertex array is bound.
void GlVertexStream::UploadIndices(const void* data, size_t bytes, bool everyFrame) const {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data,
                 everyFrame ? GL_STREAM_DRAW : GL_STATIC_DRAW);
}

}  // namespace engine
