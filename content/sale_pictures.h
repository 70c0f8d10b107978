#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/engine.h"
#include "engine/render/render_texture.h"

namespace engine {
class Camera;
}  // namespace engine

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {
class SaleShare;
}

namespace content {

struct Nozzle;

// Takes the sale's two pictures of the building on the platform, from one camera of its own
// that frames the building and its platform for the card: as the building stood dirty, a frame
// after it appeared and its parts are drawn, and as it is washed, when the clean state is
// complete. Each is one small render of the scene (kPictureSize, scaled up to its place on the
// card) into a target made a frame before and let go of once its pixels are back (nothing
// shows it through the wash), with the spray rig and the effects' sparkle left out, its top
// half in one frame and its bottom half in the next, so that no frame draws all of it; nothing
// is drawn in the frames between. Its pixels come back to the CPU a couple of frames
// later, without the frame that drew it waiting for them, and then go to the scene's SaleShare.
// Without a GPU nothing is taken.
class SalePictureTaker : public engine::Behaviour {
public:
    // What the pictures show: the default layer alone (the building, its stage).
    static constexpr int kShownLayer = 0;
    // Where the spray rig draws, for the player's camera only.
    static constexpr int kRigLayer = 6;
    // Room round the building, as a share of its size, and the look down on it.
    static constexpr float kRoom = 1.18f;
    static constexpr float kLookDown = 0.22f;
    // Three quarters of the card's place each way: a bit over half the pixels to draw in the
    // frame that takes it, and still sharp once scaled up.
    static constexpr glm::ivec2 kPictureSize{378, 600};
    // Frames a picture may take to come back before it is given up (none is lost on a working
    // driver: they come in two).
    static constexpr int kFramesToWaitForPixels = 30;

    engine::Ref<game::SaleShare> share;

    // A target is kept now: between a picture's first frame and the return of its pixels.
    bool holdsTarget() const { return target_ != nullptr; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void OnNewBuilding(engine::GameObject* building);
    void OnClearComplete();
    bool Aim();
    // Aims and has the driver build what the picture's drawing needs, drawing none of it.
    void Build();
    // Makes the target (kept only from a frame before a picture until its pixels have come) and
    // builds into it; false without a GPU.
    bool MakeTarget();
    // Draws the picture's top half; false when nothing was drawn.
    bool Take();
    // Draws its bottom half and has the pixels sent back; false when nothing was drawn.
    bool Finish();
    // Hands on the picture on its way once it has come.
    void Collect();

    enum class Picture { None, Before, After };

    engine::Ref<engine::GameObject> building_;
    engine::Ref<engine::Camera> camera_;
    int framesSinceAppeared_ = 0;
    bool wantBefore_ = false;
    bool wantAfter_ = false;
    bool aimed_ = false;
    Picture halfDrawn_ = Picture::None;
    Picture coming_ = Picture::None;
    int framesComing_ = 0;
    std::unique_ptr<engine::RenderTexture> target_;
    std::vector<engine::Subscription> subscriptions_;
};

// A short notice at the top of the screen, above the dialogs, for kSeconds of real time; it
// takes no taps.
class ShareNotice : public engine::Behaviour {
public:
    static constexpr float kSeconds = 4.0f;

    engine::Ref<engine::GameObject> strip;
    engine::Ref<engine::ui::Text> line;

    void Show(const std::string& text);
    bool shown() const;

protected:
    void Update() override;

private:
    double shownAt_ = -1;
};

// The sale's before-and-after in the game scene: the SaleShare, the taker of its pictures, the
// notice under `canvasRoot`; the spray rig of `nozzle` moves to the rig's layer.
game::SaleShare* BuildSaleShare(engine::ui::RectTransform* canvasRoot, const Nozzle& nozzle);

}  // namespace content
