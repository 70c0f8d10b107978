#pragma once

#include <glm/vec3.hpp>

namespace engine {
class AudioSource;
class GameObject;
class ParticleEmitter;
class Transform;
}  // namespace engine

namespace paint {
enum class Channel;
}  // namespace paint

namespace game {
class PlayerControllerV2;
class TouchController;
}  // namespace game

namespace content {

// Where the spray gun's spout ends, in the nozzle's own space: the jets stand here and emit
// along the nozzle's forward axis (+z).
inline constexpr glm::vec3 kSpoutTip{0, 0, 0.35f};

// The player's spray rig as built, for the scene and the driver.
struct Nozzle {
    engine::Transform* rig = nullptr;     // "NozzleRig"
    engine::Transform* anchor = nullptr;  // "NozzleAnchor", the tilt's pivot
    engine::Transform* nozzle = nullptr;  // "Nozzle": moved by the controller
    game::PlayerControllerV2* controller = nullptr;
    game::TouchController* touch = nullptr;
    engine::Transform* foamJet = nullptr;   // "FoamJet", paints red; inactive until a building
    engine::Transform* waterJet = nullptr;  // "WaterJet", paints green; inactive until foamed
    // The jets' looping hiss: it plays whenever its jet is on. Whatever decides when the spray
    // is heard (the audio setting, a finger on the view) takes these over.
    engine::AudioSource* foamSound = nullptr;
    engine::AudioSource* waterSound = nullptr;
    engine::Transform* compressor = nullptr;  // a prop on the ground beside the platform
};

// Gives `jet` the spray every jet of the rig shoots: an emitter of colliding particles along the
// object's forward axis and a brush that paints `channel` where they hit. Looks are the caller's.
engine::ParticleEmitter* AddSpray(engine::GameObject* jet, paint::Channel channel);

// Builds the spray rig in the game scene: "NozzleRig" at world (0, 0.35, -3.6) facing +z, its
// anchor at the rig's origin, the nozzle 1.5 above it with its controller (sideways bounds
// -2..2), the touch reader, the spray gun, both jets (switched on by the controller on the hub's
// events), the compressor with its hose. The rig goes under `parent` when given, keeping that
// world placement. Needs the live root (the controller asks it for its hub subscription); the
// aim target is read every frame from the scene's anchors, so they may come before or after.
Nozzle BuildNozzle(engine::Transform* parent = nullptr);

}  // namespace content
