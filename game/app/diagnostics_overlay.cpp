/*
 * Draws a developer panel of figures, recent messages and recent errors, with a row of debug
 * buttons. Build puts the component on an object of its own and makes the panel, inactive, under
 * the canvas. Update smooths the frame time, checks F1 and the touch gesture for a toggle, and
 * refreshes only while the panel is shown. Refresh sets the texts and passes the line counts to
 * Arrange, which stacks the rows and sizes the panel. Errors arrive through a log subscription
 * held from OnEnable to OnDisable, so they collect while the panel is hidden too.
 */
#include "game/app/diagnostics_overlay.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/particles/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/debug.h"
#include "game/app/messenger.h"

namespace game {

namespace {

using engine::ui::RectTransform;

// Above the fader and every dialog: a developer wants to read it whatever the game shows.
constexpr int kOverlaySortingOrder = 31000;
// The panel's layout, in the canvas's reference units, from its top-left corner.
constexpr float kMargin = 20;
constexpr float kWidth = 940;
constexpr float kInset = 18;
// The font's line height is about 1.17 of its size: a line of messages, and the figures' line.
constexpr float kLine = 32;
constexpr float kFigureLine = 40;
constexpr float kGap = 8;
constexpr float kFigureFont = 30;
constexpr float kMessageFont = 27;
constexpr glm::vec2 kButtonSize{280, 76};
constexpr float kButtonGap = 20;
// Lines longer than this are cut, so that one long message cannot push the others out.
constexpr size_t kLongestLine = 62;
// How much of each new frame time goes into the shown average.
constexpr float kFrameSmoothing = 0.1f;
// Error entries kept for the panel.
constexpr size_t kKeptErrors = 20;
constexpr int kTapFingers = 3;

const glm::vec4 kPanelColor{0.04f, 0.06f, 0.10f, 0.72f};
const glm::vec4 kFigureColor{0.62f, 1.0f, 0.62f, 1};
const glm::vec4 kMessageColor{0.95f, 0.95f, 0.95f, 1};
const glm::vec4 kErrorColor{1.0f, 0.55f, 0.50f, 1};
const glm::vec4 kButtonColor{0.22f, 0.42f, 0.85f, 0.95f};

// Makes a UI object and places it in one step. Anchor {0, 1} is the parent's top-left corner and y
// grows upward, so callers pass a distance down as a negative y.
RectTransform* Pinned(const char* name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 position) {
    engine::GameObject* object = engine::GameObject::CreateWith<RectTransform>(name, parent);
    auto* rect = static_cast<RectTransform*>(object->transform());
    rect->Pin(anchor, size, position);
    return rect;
}

// The label spans the panel less an inset on each side: 940 - 36 = 904. For the messages and
// errors, top and height are only starting values, since Arrange places them again at each
// refresh; the figures keep theirs.
engine::ui::Text* AddLabel(const char* name, engine::Transform* parent, float top, float height,
                           float fontSize, glm::vec4 color) {
    RectTransform* rect =
        Pinned(name, parent, {0, 1}, {kWidth - 2 * kInset, height}, {kInset, -top});
    auto* label = rect->gameObject()->AddComponent<engine::ui::Text>();
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = engine::TextAlignment::UpperLeft;
    // Long text runs on past the edge instead of wrapping, because Arrange counts one row for each
    // entry.
    label->horizontalOverflow = engine::ui::Text::HorizontalOverflow::Overflow;
    return label;
}

// Keeps the first line only, since an entry gets one row. Without a line break find returns npos
// and substr takes the whole string. The limit counts bytes, not characters.
std::string Cut(const std::string& line) {
    std::string single = line.substr(0, line.find('\n'));
    if (single.size() <= kLongestLine) {
        return single;
    }
    // Cut on a character boundary: UTF-8 continuation bytes start with 10.
    size_t end = kLongestLine - 3;
    // With the limit at 62, end starts at 59 and leaves three bytes for the dots. If a three-byte
    // character fills bytes 58 to 60, byte 59 is a continuation byte, so end falls back to 58 and
    // the character is dropped whole.
    while (end > 0 && (static_cast<unsigned char>(single[end]) & 0xC0) == 0x80) {
        --end;
    }
    return single.substr(0, end) + "...";
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) {
            text += '\n';
        }
        text += Cut(line);
    }
    return text;
}

}  // namespace

DiagnosticsOverlay* DiagnosticsOverlay::Build(engine::Transform* canvasRoot) {
    auto* overlay = engine::GameObject::Create("Diagnostics")->AddComponent<DiagnosticsOverlay>();
    RectTransform* panel =
        Pinned("DiagnosticsPanel", canvasRoot, {0, 1}, {kWidth, kLine}, {kMargin, -kMargin});
    // A canvas of its own, with sorting overridden, lets the panel be ordered apart from the
    // canvas it hangs under.
    auto* layer = panel->gameObject()->AddComponent<engine::ui::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = kOverlaySortingOrder;
    // Shown, the panel keeps taps on it from the game below.
    panel->gameObject()->AddComponent<engine::ui::Image>()->color = kPanelColor;
    overlay->panel_ = panel->gameObject();
    overlay->panelRect_ = panel;
    overlay->figures_ = AddLabel("Figures", panel, kInset, kFigureLine, kFigureFont, kFigureColor);
    overlay->messages_ = AddLabel("Messages", panel, kInset, kLine, kMessageFont, kMessageColor);
    overlay->errorText_ = AddLabel("Errors", panel, kInset, kLine, kMessageFont, kErrorColor);
    overlay->actionRow_ =
        Pinned("Actions", panel, {0, 1}, {kWidth - 2 * kInset, kButtonSize.y}, {kInset, 0});
    panel->gameObject()->SetActive(false);
    return overlay;
}

// Walks down the panel with top as the running offset: each visible row is placed at top and then
// moves it by its height and a gap. A hidden row leaves top alone, so the rows below close up.
void DiagnosticsOverlay::Arrange(int messageLines, int errorLines) {
    auto place = [](engine::Transform* transform, float top, float height) {
        auto* rect = static_cast<RectTransform*>(transform);
        rect->Pin({0, 1}, {kWidth - 2 * kInset, height}, {kInset, -top});
    };
    float top = kInset + kFigureLine + kGap;
    place(messages_->transform(), top, static_cast<float>(messageLines) * kLine);
    top += static_cast<float>(messageLines) * kLine + kGap;
    errorText_->gameObject()->SetActive(errorLines > 0);
    if (errorLines > 0) {
        place(errorText_->transform(), top, static_cast<float>(errorLines) * kLine);
        top += static_cast<float>(errorLines) * kLine + kGap;
    }
    actionRow_->gameObject()->SetActive(!actionNames_.empty());
    if (!actionNames_.empty()) {
        place(actionRow_, top, kButtonSize.y);
        top += kButtonSize.y + kGap;
    }
    // The last row has already added a gap, which gives way to the bottom inset. With two
    // messages, no errors and no buttons, top goes 66, then 66 + 64 + 8 = 138, and the panel is
    // 138 - 8 + 18 = 148 high.
    static_cast<RectTransform*>(panelRect_.get())
        ->Pin({0, 1}, {kWidth, top - kGap + kInset}, {kMargin, -kMargin});
}

bool DiagnosticsOverlay::shown() const {
    return panel_ && panel_->activeSelf();
}

// Refreshes at once, so that the panel never appears with the texts and size it had when it was
// last hidden.
void DiagnosticsOverlay::Show(bool value) {
    if (!panel_) {
        return;
    }
    panel_->SetActive(value);
    if (value) {
        Refresh();
    }
}

void DiagnosticsOverlay::AddAction(const std::string& name, std::function<void()> action) {
    if (!actionRow_) {
        return;
    }
    // The count of names is the new button's index, so the name must be added after this. The
    // third button starts at 2 * 300 = 600 and ends at 880, within the row's 904.
    const float x = static_cast<float>(actionNames_.size()) * (kButtonSize.x + kButtonGap);
    RectTransform* rect = Pinned(name.c_str(), actionRow_, {0, 0.5f}, kButtonSize, {x, 0});
    engine::GameObject* object = rect->gameObject();
    object->AddComponent<engine::ui::Image>()->color = kButtonColor;
    auto* button = object->AddComponent<engine::ui::Button>();
    // The listener owns the action. An empty one gives a button that does nothing, where calling
    // it would throw std::bad_function_call.
    button->onClick.AddListener([action = std::move(action)] {
        if (action) {
            action();
        }
    });
    RectTransform* labelRect = Pinned("Label", rect, {0.5f, 0.5f}, kButtonSize, {0, 0});
    auto* label = labelRect->gameObject()->AddComponent<engine::ui::Text>();
    label->fontSize = kMessageFont;
    label->SetText(name);
    // Arrange shows the row once this list has a name, so a button added while the panel is hidden
    // appears at the next refresh.
    actionNames_.push_back(name);
}

int DiagnosticsOverlay::drawCalls() const {
    return engine::Renderer::Get().lastFrameStats().drawCalls;
}

int DiagnosticsOverlay::liveParticles() const {
    int count = 0;
    for (const engine::ParticleEmitter* emitter :
         engine().Service<engine::ParticleSystem>().emitters()) {
        count += emitter ? emitter->particleCount() : 0;  // a gone emitter leaves a gap
    }
    return count;
}

std::string DiagnosticsOverlay::FiguresText() const {
    return fmt::format("frame {:.1f} ms  draw calls {}  particles {}", frameMilliseconds_,
                       drawCalls(), liveParticles());
}

// Lines equal to the messenger's initString count as unused slots and are dropped before the trim,
// so they never use up the places of real messages.
std::vector<std::string> DiagnosticsOverlay::Messages() const {
    const std::string filler = Messenger::instance ? Messenger::instance->initString : ".";
    std::vector<std::string> lines;
    for (const std::string& line : MSGR::messStrs()) {
        if (line != filler) {
            lines.push_back(line);
        }
    }
    // A negative limit counts as 0 and leaves nothing. With 10 lines and a limit of 6, the first 4
    // are erased and the order stays.
    const size_t keep = static_cast<size_t>(std::max(0, shownMessages));
    if (lines.size() > keep) {
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(keep));
    }
    return lines;
}

// The callback holds this object's address, so OnDisable has to remove it before the object goes.
void DiagnosticsOverlay::OnEnable() {
    logSubscription_ =
        engine().log.Subscribe([this](const engine::LogEntry& entry) { OnLogEntry(entry); });
}

// A zero id means no subscription, which makes a repeated call harmless.
void DiagnosticsOverlay::OnDisable() {
    if (logSubscription_ != 0) {
        engine().log.Unsubscribe(logSubscription_);
        logSubscription_ = 0;
    }
}

void DiagnosticsOverlay::OnLogEntry(const engine::LogEntry& entry) {
    if (entry.type != engine::LogType::Error) {
        return;
    }
    errors_.push_back(entry.context.empty() ? entry.message : entry.context + ": " + entry.message);
    // The list is trimmed after each addition, so the 21st error pushes out the oldest and the
    // newest stays last.
    if (errors_.size() > kKeptErrors) {
        errors_.erase(errors_.begin());
    }
}

void DiagnosticsOverlay::Update() {
    const float milliseconds = engine::Time::unscaledDeltaTime() * 1000;
    // Zero means no sample yet: the first frame sets the average outright instead of letting it
    // climb from 0. After that a frame moves it a tenth of the way, so at 20 ms a single 120 ms
    // frame shows as 30.
    frameMilliseconds_ =
        frameMilliseconds_ == 0
            ? milliseconds
            : frameMilliseconds_ + kFrameSmoothing * (milliseconds - frameMilliseconds_);
    if (engine::Input::GetKeyDown(engine::KeyCode::F1)) {
        Toggle();
    }
    WatchTouches();
    if (shown()) {
        Refresh();
    }
}

// A tap of exactly three fingers: they all went down and came up again within tapSeconds.
void DiagnosticsOverlay::WatchTouches() {
    const int touches = engine::Input::touchCount();
    // A negative start means no gesture is under way. During one, a frame without touches carries
    // on, so that the gesture is still closed.
    if (touches == 0 && gestureStart_ < 0) {
        return;
    }
    const float now = engine::Time::realtimeSinceStartup();
    if (gestureStart_ < 0) {
        gestureStart_ = now;
        gestureFingers_ = 0;
    }
    int down = 0;
    for (int i = 0; i < touches; ++i) {
        const engine::TouchPhase phase = engine::Input::GetTouch(i).phase;
        // A touch that is ending is still listed, but its finger no longer counts as down.
        down += phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled ? 1 : 0;
    }
    // The peak is kept because the fingers may lift in different frames. A fourth finger at any
    // moment makes it 4, and the test for exactly three then fails.
    gestureFingers_ = std::max(gestureFingers_, touches);
    if (down > 0) {
        return;
    }
    if (gestureFingers_ == kTapFingers && now - gestureStart_ <= tapSeconds) {
        Toggle();
    }
    // Reset whether or not it toggled, so that the next touch starts a fresh count and clock.
    gestureStart_ = -1;
    gestureFingers_ = 0;
}

void DiagnosticsOverlay::Refresh() {
    if (!figures_ || !messages_ || !errorText_ || !actionRow_ || !panelRect_) {
        return;
    }
    figures_->SetText(FiguresText());
    const std::vector<std::string> lines = Messages();
    messages_->SetText(lines.empty() ? "(no messages)" : Joined(lines));
    // The limit is clamped to the errors held, so the subtraction below cannot step before the
    // start of the list; with none, the range is empty.
    const size_t shownErrorCount =
        std::min(errors_.size(), static_cast<size_t>(std::max(0, shownErrors)));
    const std::vector<std::string> last(
        errors_.end() - static_cast<std::ptrdiff_t>(shownErrorCount), errors_.end());
    errorText_->SetText(Joined(last));
    // At least one message row, because the "(no messages)" text needs room too.
    Arrange(std::max<int>(1, static_cast<int>(lines.size())), static_cast<int>(last.size()));
}

// Adds nothing while hidden. Messages go out uncut, and errors as the whole kept list, up to 20,
// not just the few on the panel.
void DiagnosticsOverlay::Publish(std::vector<Entry>& entries) const {
    if (!shown()) {
        return;
    }
    entries.push_back({Place::Diagnostics, Json{{"diagnostics",
                                                 {{"frameMs", frameMilliseconds()},
                                                  {"drawCalls", drawCalls()},
                                                  {"particles", liveParticles()},
                                                  {"messages", Messages()},
                                                  {"errors", errors()},
                                                  {"actions", actionNames()}}}}});
}

}  // namespace game
