#pragma once

namespace engine {
class Transform;
}

namespace content {

// The stage the game is played on: a camera that frames each new building, a round platform on
// the ground, a warm sun and a soft sky. Returns the platform.
engine::Transform* BuildStage();

}  // namespace content
