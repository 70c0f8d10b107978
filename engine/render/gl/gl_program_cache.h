#pragma once

#include <memory>

#include "engine/render/gl/gl_gpu_map.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/shader.h"

namespace engine {

// The materials' programs, linked from their shaders on first draw and freed by the sweep after
// their shaders go. Made, used and destroyed with a current context.
class GlProgramCache {
public:
    GlProgramCache() = default;
    ~GlProgramCache();
    GlProgramCache(const GlProgramCache&) = delete;
    GlProgramCache& operator=(const GlProgramCache&) = delete;

    // The program of `shader`. One that does not compile is said once in the log and drawn with
    // the unlit shader instead; nullptr when that fails too.
    GlProgram* For(const std::shared_ptr<Shader>& shader);
    // Frees the programs whose shaders are gone.
    void Sweep();
    int size() const { return static_cast<int>(programs_.size()); }

private:
    GpuMap<Shader, GlProgram> programs_;
};

}  // namespace engine
