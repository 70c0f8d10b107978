/*
 * Links each material shader once and keeps the result, failed ones included, until its shader
 * goes or the cache is destroyed.
 */
#include "engine/render/gl/gl_program_cache.h"

#include "engine/core/log.h"

namespace engine {

GlProgramCache::~GlProgramCache() {
    for (auto& [key, p] : programs_) {
        glDeleteProgram(p.id);
    }
}

GlProgram* GlProgramCache::For(const std::shared_ptr<Shader>& shader) {
    auto it = programs_.find(shader);
    if (it == programs_.end()) {
        std::string log;
        GlProgram p = GlProgram::Link(shader->vertexSource, shader->fragmentSource, log);
        if (p.failed) {
            Log::Error("renderer: shader " + shader->name + " does not compile: " + log);
        }
        it = programs_.emplace(shader, std::move(p)).first;
    }
    // The failed entry stays cached, so it is not linked again on later draws. The check for the
    // unlit shader itself ends the recursion.
    if (it->second.failed) {
        return shader == Shader::Unlit() ? nullptr : For(Shader::Unlit());
    }
    return &it->second;
}

void GlProgramCache::Sweep() {
    SweepGpuMap(programs_, [](GlProgram& p) { glDeleteProgram(p.id); });
}

}  // namespace engine
