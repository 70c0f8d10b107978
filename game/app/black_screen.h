#pragma once

#include "engine/engine.h"
#include "game/app/util.h"

namespace engine::ui {
class Image;
}

namespace game {

// The full-screen fader: fades to black, calls back at full black (where the caller swaps what
// is behind it), fades back and calls back once the screen is clear. While a fade runs its image
// takes every tap, so nothing under it can be pressed.
//
//   state          | call                         | per frame (real time)          | next
//   idle           | SetBlackScreen / Force…      | -                              | to black
//   to black       | alpha reaches 1              | onSetBlack, in that frame      | back
//   back           | alpha reaches 0              | input off, disabled, onSetClear| idle
//   any            | a new call                   | callbacks replaced             | to black
//
// Frames: the fade steps in Update by the real time since the previous frame, so it runs at time
// scale 0, and a long frame is not cut short by the engine's cap on frame time: the fade keeps to
// 1/changeSpeed seconds of the clock on the wall. After
// ForceSetBlackScreen the next frame draws full black and calls onSetBlack. Taps are blocked from
// the call until the frame in which onSetClear runs; the UI phase of that frame already lets
// them through. Build one with BuildBlackScreen.
class BlackScreen : public engine::Behaviour {
public:
    // The full-screen image; its colour is always black with opacity `alpha`.
    engine::Ref<engine::ui::Image> myImage;
    // Opacity change per second of real time.
    float changeSpeed = 2.5f;

    // Either callback may be empty. The fade to black starts from the current opacity.
    void SetBlackScreen(Util::Action onSetBlack, Util::Action onSetClear);
    // The same, starting from full black.
    void ForceSetBlackScreen(Util::Action onSetBlack, Util::Action onSetClear);

    float currentAlpha() const { return alpha; }

protected:
    void Start() override;
    void Update() override;

private:
    // The real seconds this frame's step covers; remembers where it stood.
    float RealStep();
    void SetCatchesInput(bool value);
    void ShowAlpha();

    Util::Action onSetBlack;
    Util::Action onSetClear;
    float targetAlpha = 0;
    float alpha = 0;
    // A call that came before Start: the set-up must not switch its input blocking off.
    bool calledBeforeStart = false;
    bool started = false;
    // The real clock at the last step (or at the call that started an idle fader), and its frame.
    double lastRealTime = 0;
    int64_t lastFrame = -1;
};

// Puts a fader on top of the UI below `canvasRoot` (a canvas object): a full-screen child called
// "BlackScreen" with its own canvas layer above every other layer, clear, disabled and letting
// taps through until a fade starts. With no canvasRoot it makes a screen canvas of its own.
// Returns the fader; the initializer and the entry screen find it with FindObjectOfType, which
// finds disabled components on active objects too.
BlackScreen* BuildBlackScreen(engine::Transform* canvasRoot);

}  // namespace game
