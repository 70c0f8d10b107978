/*
 * Compiles and links shader programs and records which uniforms a material can set. Link builds
 * the program and then inspects it; BuiltIn wraps Link and logs a failure. Every link attempt
 * raises a process-wide counter, which GlCompilerRelease compares from frame to frame to decide
 * when the shader compiler can be released.
 */
#include "engine/render/gl/gl_program.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/log.h"

namespace engine {

namespace {

int linksMadeSoFar = 0;

// Returns 0 on failure and appends to the log rather than replacing it, so errors of both stages
// can be reported together.
GLuint CompileGlShader(GLenum kind, const std::string& source, std::string& log) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
        log += buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Links a program with the shared attribute slots; 0 with the compiler's words in `log`.
GLuint LinkGlProgram(const std::string& vertex, const std::string& fragment, std::string& log) {
    // Counted before compiling, because a failed attempt also wakes the compiler.
    ++linksMadeSoFar;
    const GLuint vs = CompileGlShader(GL_VERTEX_SHADER, vertex, log);
    const GLuint fs = CompileGlShader(GL_FRAGMENT_SHADER, fragment, log);
    if (!vs || !fs) {
        // Either name may be 0 here, which GL ignores.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Mesh programs and the particle program name their inputs differently; both share slots.
    const char* names[][2] = {{"a_position", "a_corner"}, {"a_normal", "a_center"},
                              {"a_uv", "a_size"},         {"a_color", nullptr},
                              {"a_mode", nullptr},        {"a_outline", nullptr}};
    // Slots take effect only at link time, so they are bound first; names the shader does not
    // declare are ignored. Particle inputs therefore land in slots 0 to 3, as GlParticlePass
    // expects.
    for (GLuint slot = 0; slot < 6; ++slot) {
        glBindAttribLocation(program, slot, names[slot][0]);
        if (names[slot][1]) {
            glBindAttribLocation(program, slot, names[slot][1]);
        }
    }
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
        log += buffer;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Finds the material inputs of a linked program and gives each sampler its own texture unit.
void InspectGlProgram(GlProgram& p) {
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i writes to the current program, so this one must be in use before sampler units
    // are set; it stays in use afterwards.
    glUseProgram(p.id);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        const std::string uniform = name;
        const GLint location = glGetUniformLocation(p.id, name);
        // Samplers are tested before the prefix, so one named with "u_" still gets a unit. The
        // list's size before the push is the unit: the first sampler gets 0, the second 1.
        if (type == GL_SAMPLER_2D) {
            glUniform1i(location, static_cast<GLint>(p.samplers.size()));
            p.samplers.push_back(uniform);
        } else if (uniform.rfind("u_", 0) == 0) {
            continue;
        } else if (type == GL_FLOAT) {
            p.floats.emplace_back(uniform, location);
        } else if (type == GL_FLOAT_VEC4) {
            p.colors.emplace_back(uniform, location);
        }
    }
}

}  // namespace

GLint GlProgram::Location(const char* name) {
    auto it = locations.find(name);
    if (it == locations.end()) {
        // A uniform the program lacks is cached as -1, and GL ignores writes to that location.
        it = locations.emplace(name, glGetUniformLocation(id, name)).first;
    }
    return it->second;
}

GlProgram GlProgram::Link(const std::string& vertex, const std::string& fragment,
                          std::string& log) {
    GlProgram p;
    p.id = LinkGlProgram(vertex, fragment, log);
    if (p.id) {
        InspectGlProgram(p);
    } else {
        p.failed = true;
    }
    return p;
}

int GlProgram::linksMade() {
    return linksMadeSoFar;
}

void GlCompilerRelease::EndFrame() {
    const int links = GlProgram::linksMade();
    if (links != seenLinks_) {
        seenLinks_ = links;  // a burst goes on: keep the tables for its next programs
        idleFrames_ = 0;
        return;
    }
    // After a burst, the 60th frame in a row without links releases the compiler. held() then
    // turns false and stops the counting until another link changes the total.
    if (held() && ++idleFrames_ >= kIdleFrames) {
        glReleaseShaderCompiler();
        releasedAtLinks_ = links;
#if defined(__GLIBC__)
        // The tables are many small blocks, freed now under what the frames since have made:
        // the allocator hands their pages back only when asked.
        malloc_trim(0);
#endif
    }
}

GlProgram GlProgram::BuiltIn(const char* vertex, const char* fragment, const char* name) {
    std::string log;
    GlProgram p = Link(vertex, fragment, log);
    if (p.failed) {
        Log::Error(std::string("renderer: the built-in ") + name + " shader failed: " + log);
    }
    return p;
}

}  // namespace engine
