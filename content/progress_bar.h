#pragma once

namespace engine::ui {
class RectTransform;
}

namespace game {
class ProgressBarRoot;
}

namespace content {

// The cleaning progress bar near the top of the canvas (along the top edge in landscape): a
// rounded dark panel "ProgressBar" with the previous building's ordinal on a dim badge at its
// left, the current one's on a bright badge at its right, and between them a rounded track of
// two halves (foam, then water, a mark between them) whose fill runs from the left, foam-white
// up to the middle and water-blue past it. Call it while building the game
// scene, below the application root; the bar starts empty and is numbered by the first building.
game::ProgressBarRoot* BuildProgressBar(engine::ui::RectTransform* canvasRoot);

}  // namespace content
