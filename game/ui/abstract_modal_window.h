#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/ui/animator.h"
#include "game/app/published_screen.h"

namespace engine::ui {
class Text;
}

namespace game {

// Base of the small windows that zoom in when shown ("UIAppear") and zoom out when closed
// ("ZoomOut"). This base destroys the window 0.8 s of game time after a close begins.
//
//   state     | enters on                          | leaves on
//   shown     | enable / Show                      | Close
//   closing   | Close (closingStatus set; a second | the end step; deactivation stops it
//             | Close does nothing)                |
//   gone      | destroyed (or, for a reused kind, deactivated)
class AbstractModalWindow : public engine::Behaviour, public PublishedScreen {
public:
    // {NAME: {..., "closing"}} by its object's name, with what the window shows before
    // "closing" (WindowState).
    void Publish(std::vector<Entry>& entries) const override;

    bool closingStatus = false;

    virtual void Close();
    // Activates the window, which plays "UIAppear"; the base ignores the texts.
    virtual void Show(const std::string& header, const std::string& content);

protected:
    // What the window shows, keyed as the driver prints it; the base window shows nothing more.
    virtual void WindowState(Json& state) const;

    // The window's animator, looked up on first use and kept while it lives.
    engine::ui::Animator* animator();

    void OnEnable() override;
    // Ends every deferred step hosted here, a pending close included.
    void OnDisable() override;

    static constexpr float kDestroyDelay = 0.8f;

private:
    engine::Ref<engine::ui::Animator> _animator;
};

// A window that is hidden on close (0.6 s after it begins) and can be shown again.
class SimpleModalWindow : public AbstractModalWindow {
public:
    engine::Ref<engine::ui::Text> headerTXT;   // optional
    engine::Ref<engine::ui::Text> contentTXT;  // optional

    // Bound to its close button: the click, then Close.
    void CloseButtonPressed();
    void Show(const std::string& header, const std::string& content) override;
    void Close() override;

    static constexpr float kHideDelay = 0.6f;

protected:
    // "header", "content" ("" for a text it lacks).
    void WindowState(Json& state) const override;
};

// The information window of the timed cash: shown once with its texts, destroyed on close.
class GetTimedCashModalWindow : public AbstractModalWindow {
public:
    engine::Ref<engine::ui::Text> headerTXT;  // both set in the template
    engine::Ref<engine::ui::Text> contentTXT;

    // Bound to its close button: the click, then the base's Close.
    void CloseButtonPressed();
    void Show(const std::string& header, const std::string& content) override;
    // Its window by name, and {"info": {"header", "content"}} besides.
    void Publish(std::vector<Entry>& entries) const override;

protected:
    // "header", "content" ("" for a text it lacks).
    void WindowState(Json& state) const override;
};

}  // namespace game
