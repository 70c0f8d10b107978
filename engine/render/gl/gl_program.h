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
    // How many programs this process has compiled and linked, failed ones too.
    static int linksMade();
};

// Lets the shader compiler's own tables go between bursts of linking (glReleaseShaderCompiler).
// Programs come in bursts: the renderer's own when it starts, a scene's over its first frames.
// Under Mesa the compiler keeps its GLSL built-in functions, about 6 MB, for the rest of the
// context's life once anything is compiled; building them again costs the next link about 4 ms.
// So they go once kIdleFrames frames in a row have linked nothing.
class GlCompilerRelease {
public:
    static constexpr int kIdleFrames = 60;

    // At the end of every frame.
    void EndFrame();
    // Whether the compiler's tables may still be held from the last burst.
    bool held() const { return seenLinks_ != releasedAtLinks_; }

private:
    int seenLinks_ = 0;
    int releasedAtLinks_ = 0;
    int idleFrames_ = 0;
};

}  // namespace engine
