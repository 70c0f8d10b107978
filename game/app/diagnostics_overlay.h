#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/app/published_screen.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

// The developer's panel over the game: the frame time, the draw calls of the last frame, the live
// particles, the last lines of the on-screen message list (thrown-to-screen messages and errors
// nobody handled) and the last error entries of the log, with a button for each debug action
// registered. F1 on a keyboard or a three-finger tap on a touch screen shows and hides it. While
// hidden its panel is inactive, so it neither draws nor takes a single tap.
//
// The component sits on a plain object of its own, so that it keeps listening for the toggle
// while its panel (under the canvas, in a layer above everything else) is off.
class DiagnosticsOverlay : public engine::Behaviour, public PublishedScreen {
public:
    // While shown: {"diagnostics": {"frameMs", "drawCalls", "particles", "messages", "errors",
    // "actions"}}.
    void Publish(std::vector<Entry>& entries) const override;

    // Lines of the message list and error entries shown at most, newest last.
    int shownMessages = 6;
    int shownErrors = 2;
    // A three-finger tap: every finger up within this many real seconds of the first one down.
    float tapSeconds = 0.5f;

    // Builds the overlay, hidden, with its panel under `canvasRoot`.
    static DiagnosticsOverlay* Build(engine::Transform* canvasRoot);

    bool shown() const;
    void Show(bool value);
    void Toggle() { Show(!shown()); }

    // A button on the panel named `name` that runs `action` when tapped, after those added before.
    void AddAction(const std::string& name, std::function<void()> action);
    const std::vector<std::string>& actionNames() const { return actionNames_; }

    // What the panel shows, as text: "frame 16.7 ms  draw calls 41  particles 312".
    std::string FiguresText() const;
    // The last shownMessages lines of the message list that hold a message, oldest first.
    std::vector<std::string> Messages() const;
    const std::vector<std::string>& errors() const { return errors_; }
    float frameMilliseconds() const { return frameMilliseconds_; }
    int drawCalls() const;
    int liveParticles() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void WatchTouches();
    void Refresh();
    // Fits the panel to what it shows: the message lines, the errors and the buttons, if any.
    void Arrange(int messageLines, int errorLines);
    void OnLogEntry(const engine::LogEntry& entry);

    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::Transform> panelRect_;
    engine::Ref<engine::ui::Text> figures_;
    engine::Ref<engine::ui::Text> messages_;
    engine::Ref<engine::ui::Text> errorText_;
    engine::Ref<engine::Transform> actionRow_;
    std::vector<std::string> actionNames_;
    std::vector<std::string> errors_;
    float frameMilliseconds_ = 0;
    int logSubscription_ = 0;
    // The touch gesture under way: the most fingers down together and when the first went down.
    int gestureFingers_ = 0;
    float gestureStart_ = -1;
};

}  // namespace game
