#pragma once

namespace content {

// A small lit scene for checking the window, renderer and screenshots: a camera over a round
// platform on the ground with a house-like box on it, a warm sun, a soft sky and one UI label.
// Builds into the scene being loaded.
void BuildDemoScene();

}  // namespace content
