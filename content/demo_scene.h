#pragma once

namespace engine {
class Transform;
}

namespace content {

// The stage the game is played on: a camera over a round platform on the ground, a warm sun and
// a soft sky. Returns the platform.
engine::Transform* BuildStage();

// The stage with a house-like box on the platform and the game's title on `canvasRoot`: what the
// game scene shows until its buildings arrive.
void BuildDemoScene(engine::Transform* canvasRoot);

}  // namespace content
