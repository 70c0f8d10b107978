/*
 * Draws one view of a scene into a framebuffer, from clearing it to the particles on top. Draw
 * first settles the view's rows, its kind of target and its allowance of builds in members, which
 * the scissor, sky and mesh steps then read, so those steps rely on Draw having run its opening
 * lines. The record of program states already drawn outlives the view: ordinary views add to it,
 * and views that only build consult it to skip work. Each mesh draw sets its own blending and
 * culling, while the program is tracked across draws to avoid needless switches.
 */
#include "engine/render/gl/gl_scene_pass.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/gl_draw_state.h"
#include "engine/render/gl/gl_shaders.h"

namespace engine {

GlScenePass::GlScenePass(GlProgramCache& programs, GlMeshCache& meshes, GlTextureCache& textures)
    : programs_(programs),
      meshes_(meshes),
      textures_(textures),
      sky_(GlProgram::BuiltIn(gl_shaders::kSkyVertex, gl_shaders::kColorFragment, "sky")) {
    // The sky's corners: position 2, colour 4.
    glBindVertexArray(skyBuffer_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, skyBuffer_.vbo);
    glEnableVertexAttribArray(kGlPosition);
    // The attribute pointer records whichever buffer is bound to GL_ARRAY_BUFFER at this moment,
    // so the vertex buffer has to be bound before it. A corner takes 6 floats, 24 bytes, with its
    // colour starting at byte 8.
    glVertexAttribPointer(kGlPosition, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(kGlColor);
    glVertexAttribPointer(kGlColor, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          GlBufferOffset(2 * sizeof(float)));
    glBindVertexArray(0);
}

void GlScenePass::Draw(const FrameDescription& frame, const ViewDescription& view,
                       const GlTarget& target, FrameStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // Faces are listed clockwise as seen (space.h); a flipped target mirrors that.
    glFrontFace(target.flip ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
    // A flipped target's first row is the picture's top.
    rows_ = std::nullopt;
    // Rows are counted from the picture's top, but GL counts from the target's first row. With a
    // height of 100, firstRow 10 and rowCount 20, the box starts at 100 - 10 - 20 = 70, or at 10
    // when flipped. A count of zero leaves the whole target open.
    if (view.rowCount > 0) {
        const int bottom =
            target.flip ? view.firstRow : target.height - view.firstRow - view.rowCount;
        rows_ = glm::ivec4(0, bottom, target.width, view.rowCount);
    }
    buildsOnly_ = view.buildsOnly;
    intoTexture_ = target.framebuffer != 0;
    // Refilled for each view and spent in drawing order: a new opaque mesh state takes the
    // window's single build, and the sky and the blended meshes then wait for a later view.
    buildsLeft_ = intoTexture_ ? std::numeric_limits<int>::max() : kBuildsPerScreenView;
    if (buildsOnly_) {
        rows_ = glm::ivec4(0);  // nothing let through
    }
    // Has to come before the clears, because glClear obeys the scissor: only the view's own rows
    // are wiped, and a view that only builds leaves the target's colour and depth as they were.
    ClipToRows();
    if (view.clearBackground) {
        DrawBackground(view);
    } else {
        // A depth clear does nothing while depth writes are masked off. Colour is left alone, so
        // the view lands on top of what is already there.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const GlViewUniforms uniforms = GlViewUniforms::Of(frame, view, target);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Null makes the first mesh bind its program and send the view's uniforms.
    GlProgram* current = nullptr;
    for (const MeshDraw& draw : view.opaque) {
        DrawMesh(draw, current, uniforms, stats);
    }
    const bool gradient = view.backgroundTopColor != view.backgroundColor && !sky_.failed;
    // SkyDue stands last because it marks the sky as built and may spend a build; the earlier
    // tests keep it from being called when no gradient will be drawn.
    if (view.clearBackground && gradient && SkyDue()) {
        DrawSky(view, target.flip, stats);
        // The sky has bound its own program, so the next mesh must bind again even if it uses the
        // same one as the last opaque mesh.
        current = nullptr;
    }
    for (const MeshDraw& draw : view.blended) {
        DrawMesh(draw, current, uniforms, stats);
    }
    glDisable(GL_CULL_FACE);
    texts_.Draw(frame, view, uniforms, textures_, stats);
    particles_.Draw(view, uniforms, textures_, stats);
    // Left set, these would reach into later work: a masked depth buffer ignores clears, and the
    // scissor would crop both glClear and the blit that stretches a scaled scene.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

// Changes state as well as answering, so it is meant to be asked once per view. An ordinary view
// gets true and also marks the sky as built for its kind of target, which spares a later view that
// only builds from doing it.
bool GlScenePass::SkyDue() {
    bool& built = skyBuilt_[intoTexture_ ? 1 : 0];
    if (buildsOnly_) {
        // Nothing to build once built; else one of the view's builds, after the meshes'.
        if (built || buildsLeft_ <= 0) {
            return false;
        }
        --buildsLeft_;
    }
    built = true;
    return true;
}

void GlScenePass::ClipToRows() const {
    // No box and an empty box are opposites here: no value opens the whole target, while a box of
    // zero size lets nothing through.
    if (rows_) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(rows_->x, rows_->y, rows_->z, rows_->w);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlScenePass::DrawBackground(const ViewDescription& view) {
    const glm::vec4 bottom = view.backgroundColor;
    // Alpha is fixed at 1, so the cleared pixels are opaque whatever alpha the background colour
    // carries.
    glClearColor(bottom.r, bottom.g, bottom.b, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The sky's gradient, at the far plane behind what is drawn: called after the opaque objects, so
// the pixels they cover (the ground, the stage) are not shaded twice.
void GlScenePass::DrawSky(const ViewDescription& view, bool flip, FrameStats& stats) {
    const glm::vec4 bottom = view.backgroundColor;
    const glm::vec4 top = view.backgroundTopColor;
    if (top == bottom || sky_.failed) {
        return;
    }
    // A texture target is drawn upside down; its sky must be too.
    const float low = flip ? 1.0f : -1.0f;
    // Corners in fan order, two at `low` in the bottom colour and then two at -low in the top
    // colour. When flipped, `low` is 1, so the bottom colour sits at clip y 1 and the top colour
    // at -1.
    const float data[] = {-1,       low,      bottom.r, bottom.g, bottom.b, 1,     1,     low,
                          bottom.r, bottom.g, bottom.b, 1,        1,        -low,  top.r, top.g,
                          top.b,    1,        -1,       -low,     top.r,    top.g, top.b, 1};
    glEnable(GL_DEPTH_TEST);
    // The sky's vertices lie at depth 1, exactly the cleared value, so a strict GL_LESS would
    // reject all of it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The fan winds against the front face either way, counter-clockwise under GL_CW or, flipped,
    // clockwise under GL_CCW, so culling would remove it.
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id);
    glBindVertexArray(skyBuffer_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, skyBuffer_.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.triangles += 2;
}

namespace {

bool DrawsLean(const Shader& shader, const Material& material) {
    if (!shader.lean) {
        return false;
    }
    for (const std::string& name : shader.leanWhileSettled) {
        // The comparison is exact: floats at 0 and 1 keep the lean shader, while a single one at
        // 0.5 calls for the full one. With no names listed, a lean shader is used whenever there
        // is one.
        const float value = material.GetFloat(name);
        if (value != 0 && value != 1) {
            return false;
        }
    }
    return true;
}

}  // namespace

void GlScenePass::DrawMesh(const MeshDraw& draw, GlProgram*& current,
                           const GlViewUniforms& uniforms, FrameStats& stats) {
    GpuMesh* gpu = meshes_.For(draw.mesh);
    const Material* material = draw.material;
    const std::shared_ptr<Shader>& full = material->shader ? material->shader : Shader::Lit();
    const bool lean = DrawsLean(*full, *material);
    const std::shared_ptr<Shader>& drawn = lean ? full->lean : full;
    const std::shared_ptr<Shader> twin =
        material->GetTexture("_MainTex") ? nullptr : Shader::UntexturedTwin(drawn);
    GlProgram* program = programs_.For(twin ? twin : drawn);
    // Leaves before anything is recorded or counted, so a mesh or program that is not available
    // does not mark its state as built.
    if (!gpu || !program) {
        return;
    }
    GlProgram* later = lean ? programs_.For(full) : nullptr;
    const auto state = std::make_tuple(program->id, static_cast<int>(material->blend),
                                       material->doubleSided, intoTexture_);
    // Returning here, before any program is bound, keeps `current` in step with GL.
    if (buildsOnly_) {
        if (built_.count(state) > 0 || buildsLeft_ <= 0) {
            return;
        }
        --buildsLeft_;
    }
    built_.insert(state);
    // Uniform values stay with their program, so the view's are sent once per run of draws sharing
    // it; the model's and material's below are sent for each draw.
    if (program != current) {
        current = program;
        glUseProgram(program->id);
        glUniformMatrix4fv(program->Location("u_view"), 1, GL_FALSE, glm::value_ptr(uniforms.view));
        glUniformMatrix4fv(program->Location("u_projection"), 1, GL_FALSE,
                           glm::value_ptr(uniforms.projection));
        glUniform3fv(program->Location("u_lightDirection"), 1,
                     glm::value_ptr(uniforms.lightDirection));
        glUniform3fv(program->Location("u_lightColor"), 1, glm::value_ptr(uniforms.lightColor));
        glUniform3fv(program->Location("u_ambient"), 1, glm::value_ptr(uniforms.ambient));
        glUniform3fv(program->Location("u_cameraPosition"), 1,
                     glm::value_ptr(uniforms.cameraPosition));
        glUniform1f(program->Location("u_time"), uniforms.time);
    }
    // Keeps normals perpendicular to their surface under uneven scaling: where the model stretches
    // x by 2, this matrix scales a normal's x by 0.5. The shader has to normalise if it needs unit
    // length.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(draw.model));
    glUniformMatrix4fv(program->Location("u_model"), 1, GL_FALSE, glm::value_ptr(draw.model));
    glUniformMatrix3fv(program->Location("u_normalMatrix"), 1, GL_FALSE,
                       glm::value_ptr(normalMatrix));
    for (const auto& [name, location] : program->floats) {
        glUniform1f(location, material->GetFloat(name));
    }
    for (const auto& [name, location] : program->colors) {
        glUniform4fv(location, 1, glm::value_ptr(material->GetColor(name)));
    }
    for (size_t unit = 0; unit < program->samplers.size(); ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        // A sampler's place in the list is its texture unit. A material without that texture gets
        // the white one from the cache.
        glBindTexture(GL_TEXTURE_2D, textures_.For(material->GetTexture(program->samplers[unit])));
    }
    glActiveTexture(GL_TEXTURE0);
    SetBlend(material->blend);
    if (material->doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    glBindVertexArray(gpu->vao);
    // The null pointer is an offset of zero into the index buffer held by the mesh's vertex array.
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += gpu->indexCount / 3;
    program->drawn = true;
    if (later && !later->drawn) {
        // The full program is drawn once beside its first lean draw, in the same state and with
        // nothing let through, so that a driver building its code at the first draw (as a
        // rasteriser on the CPU does) builds it with the object's first frame rather than in the
        // middle of play, when a float first rises.
        later->drawn = true;
        glUseProgram(later->id);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
        // One triangle is enough to make it a real draw; the mesh's vertex array, blending and
        // culling are still set from the draw above. It is left out of the stats.
        glDrawElements(GL_TRIANGLES, std::min(gpu->indexCount, 3), GL_UNSIGNED_INT, nullptr);
        // Puts back the view's own box, which the empty one replaced; without it the meshes that
        // follow would vanish.
        ClipToRows();
        current = nullptr;
    }
}

}  // namespace engine
