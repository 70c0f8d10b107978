/*
 * Runs the life of small windows: activation plays the appearing animation, and a close plays the
 * leaving one and then ends the window after a delay, by destroying it or by hiding it for reuse.
 * The delayed step is a routine hosted on the window, so disabling the window or showing it again
 * cancels it, while closingStatus keeps a second close from starting another. The derived windows
 * fill their labels before the base activates them, and add their texts to the state that Publish
 * reports.
 */
#include "game/ui/abstract_modal_window.h"

#include "engine/ui/text.h"
#include "game/app/debug.h"
#include "game/app/util.h"
#include "game/audio/uisfx_manager.h"

namespace game {

engine::ui::Animator* AbstractModalWindow::animator() {
    if (!_animator.get()) {
        _animator = GetComponent<engine::ui::Animator>();
    }
    return _animator.get();
}

void AbstractModalWindow::OnEnable() {
    if (engine::ui::Animator* a = animator()) {
        a->Play("UIAppear");
    }
}

void AbstractModalWindow::OnDisable() {
    StopAllRoutines();
}

void AbstractModalWindow::Close() {
    // Without this guard a second press during the 0.8 s would restart the animation and queue a
    // second destroy.
    if (closingStatus) {
        return;
    }
    closingStatus = true;
    if (engine::ui::Animator* a = animator()) {
        a->Play("ZoomOut");
    }
    Util::WaitTime(
        this, [this] { engine::Destroy(gameObject()); }, kDestroyDelay);
}

void AbstractModalWindow::Show(const std::string& /*header*/, const std::string& /*content*/) {
    if (gameObject()->activeInHierarchy()) {
        // Shown again before a close ended: the close step must not hide it afterwards.
        StopAllRoutines();
        // Activation would change nothing on a window that is already active, so the animation is
        // replayed by a direct call.
        OnEnable();
        return;
    }
    gameObject()->SetActive(true);
}

void SimpleModalWindow::CloseButtonPressed() {
    UISFXManager::ClickSound();
    Close();
}

void SimpleModalWindow::Show(const std::string& header, const std::string& content) {
    // Cleared on each show because this window is reused: left true from the last close, it would
    // make the next Close return at once.
    closingStatus = false;
    if (headerTXT.get()) {
        headerTXT->SetText(header);
    }
    if (contentTXT.get()) {
        contentTXT->SetText(content);
    }
    AbstractModalWindow::Show(header, content);
}

void SimpleModalWindow::Close() {
    if (closingStatus) {
        return;
    }
    closingStatus = true;
    if (engine::ui::Animator* a = animator()) {
        a->Play("ZoomOut");
    }
    Util::WaitTime(
        this, [this] { gameObject()->SetActive(false); }, kHideDelay);
}

void GetTimedCashModalWindow::CloseButtonPressed() {
    UISFXManager::ClickSound();
    AbstractModalWindow::Close();
}

void GetTimedCashModalWindow::Show(const std::string& header, const std::string& content) {
    if (!headerTXT.get() || !contentTXT.get()) {
        Debug::LogError("The information window lacks its labels in " + gameObject()->name);
    }
    if (headerTXT.get()) {
        headerTXT->SetText(header);
    }
    if (contentTXT.get()) {
        contentTXT->SetText(content);
    }
    AbstractModalWindow::Show(header, content);
}

void AbstractModalWindow::Publish(std::vector<Entry>& entries) const {
    Json state;
    WindowState(state);
    state["closing"] = closingStatus;
    entries.push_back({Place::ModalWindow, Json{{gameObject()->name, std::move(state)}}});
}

void AbstractModalWindow::WindowState(Json& /*state*/) const {}

void SimpleModalWindow::WindowState(Json& state) const {
    state["header"] = headerTXT.get() ? headerTXT->text() : "";
    state["content"] = contentTXT.get() ? contentTXT->text() : "";
}

void GetTimedCashModalWindow::Publish(std::vector<Entry>& entries) const {
    AbstractModalWindow::Publish(entries);
    // This extra entry needs both labels, while the window's own entry is added regardless, with
    // "" for a missing text.
    if (headerTXT.get() && contentTXT.get()) {
        entries.push_back(
            {Place::Info,
             Json{{"info", {{"header", headerTXT->text()}, {"content", contentTXT->text()}}}}});
    }
}

void GetTimedCashModalWindow::WindowState(Json& state) const {
    state["header"] = headerTXT.get() ? headerTXT->text() : "";
    state["content"] = contentTXT.get() ? contentTXT->text() : "";
}

}  // namespace game
