#pragma once

#include <optional>
#include <set>
#include <tuple>

#include "engine/render/frame.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_particle_pass.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_program_cache.h"
#include "engine/render/gl/gl_stream_buffer.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/gl/gl_view.h"
#include "engine/render/gl/gl_world_text_pass.h"
#include "engine/render/renderer.h"

namespace engine {

// One view of the 3D scene into one target: the background (or only depth, for a view drawn over
// another), the opaque meshes, the sky's gradient behind them, the blended meshes, the world
// texts, the particles. The caches it draws from belong to the renderer. Made, used and destroyed
// with a current context.
//
// A view that only builds (ViewDescription::buildsOnly) draws with a scissor of no pixels: the
// driver still builds each program's code for the draw's state, but nothing is shaded. Of its
// draws, those whose program and state have been drawn before are left out. Into the window at
// most kBuildsPerScreenView new ones are made, so that a driver that compiles at the first draw
// spreads that work over the covered frames without making any of them long (a frame already
// over its time would hold back what waits for frames); into a texture all of them, in the frame
// the target's owner picks. The sky's gradient is one such build too, once for each kind of
// target.
class GlScenePass {
public:
    static constexpr int kBuildsPerScreenView = 1;

    GlScenePass(GlProgramCache& programs, GlMeshCache& meshes, GlTextureCache& textures);
    ~GlScenePass() { glDeleteProgram(sky_.id); }
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    void Draw(const FrameDescription& frame, const ViewDescription& view, const GlTarget& target,
              FrameStats& stats);

private:
    // Keeps the drawing to the view's rows, when it names some (rows_).
    void ClipToRows() const;
    static void DrawBackground(const ViewDescription& view);
    void DrawSky(const ViewDescription& view, bool flip, FrameStats& stats);
    // Whether the sky is drawn in this view: always, unless it only builds (see above).
    bool SkyDue();
    void DrawMesh(const MeshDraw& draw, GlProgram*& current, const GlViewUniforms& uniforms,
                  FrameStats& stats);

    GlProgramCache& programs_;
    GlMeshCache& meshes_;
    GlTextureCache& textures_;
    GlProgram sky_;
    GlStreamBuffer skyBuffer_;
    GlWorldTextPass texts_;
    GlParticlePass particles_;
    std::optional<glm::ivec4> rows_;  // x, y, width, height of the view's rows in the target
    // The program, blend mode, sides and kind of target (texture or window) of each mesh draw
    // made so far: a driver's code for one such state is built once.
    std::set<std::tuple<GLuint, int, bool, bool>> built_;
    bool skyBuilt_[2] = {false, false};  // into the window, into a texture
    bool buildsOnly_ = false;
    int buildsLeft_ = 0;
    bool intoTexture_ = false;
};

}  // namespace engine
