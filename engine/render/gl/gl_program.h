#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// A linked program with the shared attribute slots (GlSlot), its uniform locations as asked for,
// and the material inputs it reads. Its owner deletes `id` with a current context.
struct GlProgram {
    GLuint id = 0;
    bool failed = false;
    std::unordered_map<std::string, GLint> locations;
    // The material inputs the program reads (names not starting with "u_"), with their slots.
    std::vector<std::pair<std::string, GLint>> floats;
    std::vector<std::pair<std::string, GLint>> colors;
    std::vector<std::string> samplers;  // texture unit = position in this list
    bool drawn = false;                 // has been drawn with at least once

    GLint Location(const char* name);

    // Compiles and links the two sources and finds the material inputs, each sampler on its own
    // texture unit. On failure `failed` is set and `log` holds the compiler's words.
    static GlProgram Link(const std::string& vertex, const std::string& fragment, std::string& log);
    // One of the renderer's own programs (gl_shaders.h); a failure is logged with `name`, and
    // what draws with it is then left out.
    static GlProgram BuiltIn(const char* vertex, const char* fragment, const char* name);
};

}  // namespace engine
