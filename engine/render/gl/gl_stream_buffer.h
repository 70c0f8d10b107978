#pragma once

#include <GLES3/gl3.h>

namespace engine {

// A vertex array with its vertex and index buffers, refilled by every draw that uses it. Made and
// freed with a current context.
struct GlStreamBuffer {
    GlStreamBuffer() {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
    }
    ~GlStreamBuffer() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    GLuint vao = 0, vbo = 0, ibo = 0;
};

}  // namespace engine
