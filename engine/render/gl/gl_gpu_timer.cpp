#include "engine/render/gl/gl_gpu_timer.h"

#include <cstring>

namespace engine {

namespace {

// From EXT_disjoint_timer_query; the core query calls of OpenGL ES 3.0 take them.
constexpr GLenum kTimeElapsed = 0x88BF;
constexpr GLenum kGpuDisjoint = 0x8FBB;

bool HasGlExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* extension =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension && std::strstr(extension, name)) {
            return true;
        }
    }
    return false;
}

// A rasteriser that runs on the CPU (Mesa's llvmpipe and softpipe, SwiftShader under a browser's
// software WebGL) times only part of its work in a timer query: the binning on the calling thread
// and the copy to the window fall outside it. At 1080 x 1920 on two cores, llvmpipe's query read
// 11.5 ms of a 17 ms frame, so the scale stayed at 1 over budget. Waiting for such a renderer
// times it all, and costs little, as its work is on the same cores anyway.
bool DrawsOnTheCpu() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) {
        return false;
    }
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"}) {
        if (std::strstr(renderer, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

GlGpuTimer::GlGpuTimer() {
    if (HasGlExtension("EXT_disjoint_timer_query") && !DrawsOnTheCpu()) {
        glGenQueries(1, &query_);
        // Clears the flag of a disjoint before any timing began.
        GLint disjoint = 0;
        glGetIntegerv(kGpuDisjoint, &disjoint);
    }
}

bool GlGpuTimer::Start() {
    if (!query_ || timing_ || pending_) {
        return false;
    }
    glBeginQuery(kTimeElapsed, query_);
    timing_ = true;
    return true;
}

void GlGpuTimer::Stop() {
    if (!timing_) {
        return;
    }
    glEndQuery(kTimeElapsed);
    timing_ = false;
    pending_ = true;
}

std::optional<double> GlGpuTimer::Take() {
    if (!pending_) {
        return std::nullopt;
    }
    GLuint available = 0;
    glGetQueryObjectuiv(query_, GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available) {
        return std::nullopt;
    }
    pending_ = false;
    GLuint nanoseconds = 0;
    glGetQueryObjectuiv(query_, GL_QUERY_RESULT, &nanoseconds);
    // A disjoint (the GPU's clock changed, or it was reset) makes the figure meaningless.
    GLint disjoint = 0;
    glGetIntegerv(kGpuDisjoint, &disjoint);
    if (disjoint) {
        return std::nullopt;
    }
    return static_cast<double>(nanoseconds) * 1e-9;
}

}  // namespace engine
