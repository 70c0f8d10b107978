#pragma once

#include <GLES3/gl3.h>

#include <optional>

namespace engine {

// How long the GPU took over the commands between Start and Stop, through
// EXT_disjoint_timer_query (EXT_disjoint_timer_query_webgl2 in a browser); there is none on a
// renderer that draws on the CPU, whose queries time only part of its work. One query at a time:
// Start fails while the last one runs or waits to be read. Made, used and destroyed with a current
// context.
class GlGpuTimer {
public:
    GlGpuTimer();
    ~GlGpuTimer() { glDeleteQueries(1, &query_); }
    GlGpuTimer(const GlGpuTimer&) = delete;
    GlGpuTimer& operator=(const GlGpuTimer&) = delete;

    bool available() const { return query_ != 0; }
    bool Start();
    void Stop();
    // Seconds, once the GPU has them; nothing while it has not, or when its clock jumped meanwhile.
    std::optional<double> Take();

private:
    GLuint query_ = 0;
    bool timing_ = false;
    bool pending_ = false;
};

}  // namespace engine
