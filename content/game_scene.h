#pragma once

namespace content {

// Scene 1: the application root first (Main with its Initializer), then the message list, the
// scene anchors (building root, canvas root, aim target) and everything the game shows.
void BuildGameScene();

}  // namespace content
