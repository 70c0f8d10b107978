#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {
class Camera;
struct Image;
struct RenderTexture;
class Texture;
}  // namespace engine

namespace content {

struct BuildingDescriptor;

inline constexpr int kIconWidth = 256;
inline constexpr int kIconHeight = 208;

// The map's 72 building pictures "UI/BuildingsIcons/bi{district}_{building}" ("bi3_5"), each
// made on first use as a flat front view of the building in its washed colours, drawn on the CPU.
// With a GPU, a BuildingIconPainter in the scene replaces each with a render of the building's
// template; the pictures keep their size, so look-ups answer the same either way.
void RegisterBuildingIcons(engine::Engine& engine);

std::string BuildingIconPath(int district, int building);

// The CPU picture of a building: its walls, windows, door and roof seen from the front.
engine::Image DrawBuildingElevation(const BuildingDescriptor& descriptor);

// Renders the building pictures from their templates, one a frame, so that no frame carries more
// than one small render, and keeps only those the map may show next: the district it shows
// (GameData::currentDistrictNum) and the districts either side of it, the shown one first. In each
// frame it shows the next building's meshes in its washed look on a stage of its own, far from the
// platform, to a camera that draws only that stage into a texture; in the next frame the picture
// takes that texture, the stage is cleared and the building's parts are let go of unless it is in
// play. A picture out of reach again gives its render back and shows its flat CPU picture, should
// anything show it, until it is rendered anew. Without a GPU it only does its first step: before
// the pictures it makes the buyers' portraits, one a frame, so that no offer window waits for them.
class BuildingIconPainter : public engine::Behaviour {
public:
    static constexpr int kStageLayer = 7;
    // Seconds of game time after the scene's start before the first step: the first building
    // can be sprayed by then, or the map shows its flat pictures until their renders come.
    static constexpr float kStartAfter = 0.6f;
    static constexpr float kStageDistance = 2000;

    // Renders made so far, and renders given back.
    int rendered() const { return rendered_; }
    int givenBack() const { return givenBack_; }
    // Every picture worth keeping is rendered (and the portraits made).
    bool done() const;
    // Seconds of real time spent in this painter's own steps (building stages, swapping).
    double workSeconds() const { return workSeconds_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Stages picture `index` (district-major, from 0); `then` is the one likely to follow, or -1.
    void Stage(int index, int then);
    void Finish();
    void ClearStage();
    void GiveBackUnwanted(const std::vector<int>& wanted);

    engine::Ref<engine::Camera> camera_;
    engine::Ref<engine::GameObject> stage_;
    std::shared_ptr<engine::RenderTexture> target_;
    std::shared_ptr<engine::Texture> blankMask_;
    int stagedDistrict_ = 0;
    int stagedBuilding_ = 0;
    int stagedIndex_ = 0;
    std::string pendingPath_;
    bool pending_ = false;
    bool enabledGpu_ = false;
    std::array<bool, 72> shown_{};  // the picture shows its render
    int rendered_ = 0;
    int givenBack_ = 0;
    int portraitsWarmed_ = 0;
    float startedAt_ = 0;
    double workSeconds_ = 0;
};

}  // namespace content
