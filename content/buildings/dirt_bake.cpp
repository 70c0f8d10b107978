/*
 * Decides each frame whether the building draws its dirt live or from a texture, and fills that
 * texture a few rows at a time. LateUpdate tracks how long the turn has held, lets BakeRows add
 * rows after the wait, and then picks the shader. The rows [0, nextRow_) belong to bakedTurn_, so
 * another turn restarts them.
 */
#include "content/buildings/dirt_bake.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "content/buildings/building_material.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace content {

namespace {

// Which way the building's faces point in the world: its model matrix's axes, without their
// lengths.
glm::mat3 TurnOf(const glm::mat4& model) {
    // The 3x3 part leaves out the position, so moving the building does not spoil a bake.
    glm::mat3 turn(model);
    for (int axis = 0; axis < 3; ++axis) {
        const float length = glm::length(turn[axis]);
        turn[axis] = length > 0 ? turn[axis] / length : turn[axis];
    }
    return turn;
}

bool SameTurn(const glm::mat3& a, const glm::mat3& b) {
    for (int axis = 0; axis < 3; ++axis) {
        if (glm::length(a[axis] - b[axis]) > 1e-5f) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Defined here, where RenderTexture and Material are complete, as the unique_ptr members need to
// delete them.
DirtBake::DirtBake() = default;

DirtBake::~DirtBake() = default;

void DirtBake::Awake() {
    renderer_ = GetComponent<engine::MeshRenderer>();
}

void DirtBake::LateUpdate() {
    if (!renderer_ || !renderer_->mesh || !engine::Renderer::Of(engine()).drawsPixels()) {
        return;
    }
    const glm::mat3 turn = TurnOf(transform()->localToWorldMatrix());
    if (!SameTurn(turn, heldTurn_)) {
        heldTurn_ = turn;
        heldFrames_ = 0;
    }
    // The count is read before it grows: the first frame at a turn reads 0, and the seventh reads
    // 6 and bakes.
    if (heldFrames_++ >= kWaitFrames) {
        BakeRows(turn);
    }
    // Checked after BakeRows, so the last rows count in the same frame. Turning back before a new
    // bake has begun finds the old one still good.
    const bool baked = target_ && nextRow_ >= target_->height() && SameTurn(turn, bakedTurn_);
    if (baked != drawsBaked_) {
        drawsBaked_ = baked;
        renderer_->material().shader = baked ? BakedBuildingShader() : BuildingShader();
    }
}

void DirtBake::BakeRows(const glm::mat3& turn) {
    engine::Material& drawn = renderer_->material();
    if (!target_) {
        const int size = SizeFor(engine::Screen::width(), engine::Screen::height());
        target_ = std::make_unique<engine::RenderTexture>(size, size);
        target_->depth = false;
        bake_ = std::make_unique<engine::Material>(drawn);
        bake_->shader = BuildingDirtBakeShader();
        bake_->blend = engine::BlendMode::Opaque;
        bake_->doubleSided = true;
        bakedTurn_ = turn;
    }
    if (!SameTurn(turn, bakedTurn_)) {
        // Held still at another turn: the rows so far, or the whole bake, are from the old one.
        bakedTurn_ = turn;
        nextRow_ = 0;
    }
    const int size = target_->height();
    if (nextRow_ >= size) {
        return;
    }
    // A 512 bake gets 64 rows a frame and is whole after 8 frames; a 1024 one gets 32 rows and
    // takes 32.
    const int rows = std::max(1, kTexelsPerFrame / target_->width());
    engine::Renderer::Of(engine()).BakeToTexture(
        renderer_->mesh, *bake_, transform()->localToWorldMatrix(), *target_, {nextRow_, rows});
    nextRow_ += rows;
    if (nextRow_ >= size) {
        drawn.SetTexture("_DirtTex", target_->texture);
    }
}

}  // namespace content
