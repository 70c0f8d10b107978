#pragma once

namespace engine::ui {
class RectTransform;
}

namespace game {
class UnsavedProgressNotice;
}

namespace content {

// The notice that the progress is not on disk: a small dark strip "SaveNotice" near the bottom
// of the canvas with one line of text, hidden while saves land. It takes no taps, so play goes
// on under it. Call it while building the game scene.
game::UnsavedProgressNotice* BuildSaveNotice(engine::ui::RectTransform* canvasRoot);

}  // namespace content
