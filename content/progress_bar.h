#pragma once

namespace engine::ui {
class RectTransform;
}

namespace game {
class ProgressBarRoot;
}

namespace content {

// The cleaning progress bar near the top of the canvas: a rounded dark panel "ProgressBar" with
// the previous building's ordinal on its left, the current one's on its right, and between them
// a rounded track whose foam-blue fill runs from the left. Call it while building the game
// scene, below the application root; the bar starts empty and is numbered by the first building.
game::ProgressBarRoot* BuildProgressBar(engine::ui::RectTransform* canvasRoot);

}  // namespace content
