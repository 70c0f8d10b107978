/*
 * Plays the short celebrations when a building's foam is done and when it is fully clear. Events
 * from the game's hub start them: the handlers measure the building's world bounds and fill lists
 * of bits with random places, delays and lives. Update then ages those bits and rebuilds the
 * particle lists of three emitters that serve only to draw. The clear sequence, made of shine,
 * sparkles and praise, runs on one clock, clear_, which is negative while idle. Bounds must be
 * measured before bits are placed, and a new building resets the running state.
 */
#include "content/finish_effects.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include "content/camera_framing.h"
#include "content/finish_sounds.h"
#include "content/hud_layout.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/accessibility.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "game/gameplay/building_control.h"
#include "game/localization/localization.h"

namespace content {

namespace {

using engine::GameObject;

// Both counts are starting figures: Accessibility::Particles adjusts them before any bits are
// made.
constexpr int kFinishBubbles = 80;
constexpr int kSparkles = 36;
constexpr float kShineSeconds = 0.6f;
constexpr float kNudgeDistance = 0.6f;
constexpr float kNudgeSeconds = 0.5f;
// The praise: where it stands without a building to stand on, as a share of the canvas's height
// below its top; how far its middle stands above the building's top and below the bar's bottom
// (reference units); and its look.
constexpr float kPraiseDrop = 0.3f;
constexpr float kPraiseAboveTop = 80;
constexpr float kPraiseBelowBar = 60;
constexpr glm::vec4 kPraiseColor{1.0f, 0.90f, 0.30f, 1};
constexpr glm::vec4 kPraiseOutline{0.05f, 0.16f, 0.38f, 1};

// A four-pointed star with a round glowing core, white on transparent.
std::shared_ptr<engine::Texture> StarTexture() {
    constexpr int kStarTextureSide = 32;
    engine::Image image;
    image.width = image.height = kStarTextureSide;
    image.rgba.resize(static_cast<size_t>(kStarTextureSide) * kStarTextureSide * 4);
    for (int y = 0; y < kStarTextureSide; ++y) {
        for (int x = 0; x < kStarTextureSide; ++x) {
            // Samples at texel centres, so x = 0 gives -0.97 and x = 31 gives +0.97 and the star
            // is symmetrical.
            const float u = (static_cast<float>(x) + 0.5f) / kStarTextureSide * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / kStarTextureSide * 2 - 1;
            const float core = std::exp(-(u * u + v * v) * 14);
            // Each ray falls off steeply across its width and linearly along its length, reaching
            // almost nothing at the texture's border, so the square's edge doesn't show.
            const float rays = std::exp(-std::abs(u) * 18) * std::max(0.0f, 1 - std::abs(v)) +
                               std::exp(-std::abs(v) * 18) * std::max(0.0f, 1 - std::abs(u));
            // Near the middle the core and both rays add up to almost 2; without the clamp the
            // value would not fit in a byte.
            const float a = std::clamp(core + 0.9f * rays, 0.0f, 1.0f);
            uint8_t* texel = &image.rgba[(static_cast<size_t>(y) * kStarTextureSide + x) * 4];
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    return std::make_shared<engine::Texture>(std::move(image));
}

engine::ParticleEmitter* LookEmitter(engine::Transform* parent, const char* name,
                                     engine::BlendMode blend) {
    GameObject* object = GameObject::Create(name, parent);
    auto* emitter = object->AddComponent<engine::ParticleEmitter>();
    emitter->emitting = false;  // its particles are set from outside, every frame
    emitter->emissionRate = 0;
    emitter->maxParticles = 1000;
    emitter->blend = blend;
    emitter->layer = 2;
    return emitter;
}

// The lifetime is a fixed 1, not the bit's own: Update does the ageing and fading before it makes
// the dot.
engine::Particle Dot(glm::vec3 position, float size, glm::vec4 color) {
    engine::Particle p;
    p.position = position;
    p.size = size;
    p.color = color;
    p.remainingLifetime = 1;
    return p;
}

}  // namespace

// Only the size of this list matters to OnClearComplete, which turns an index into a localization
// key. A fifth entry would make it ask for "Praise5".
const std::vector<std::string>& FinishEffects::Praises() {
    static const std::vector<std::string> praises{"Sparkling clean!", "Spotless!", "Good as new!",
                                                  "Squeaky clean!"};
    return praises;
}

void FinishEffects::Awake() {
    bubbleLook_ = LookEmitter(transform(), "FoamPop", engine::BlendMode::Transparent);
    sparkleLook_ = LookEmitter(transform(), "Sparkles", engine::BlendMode::Additive);
    sparkleLook_->texture = StarTexture();
    shineLook_ = LookEmitter(transform(), "Shine", engine::BlendMode::Additive);
    gameObject()->AddComponent<FinishSounds>();
    game::Services::SubscribeWhenHubReady(this, [this](game::GameEventsController& hub) {
        subscriptions_.push_back(
            hub.OnNewBuildingAppearEvent.Subscribe({this, &FinishEffects::OnNewBuilding}));
        subscriptions_.push_back(
            hub.OnFoamCompleteEvent.Subscribe({this, &FinishEffects::OnFoamComplete}));
        subscriptions_.push_back(
            hub.OnClearCompleteEvent.Subscribe({this, &FinishEffects::OnClearComplete}));
    });
}

// BuildFinish assigns canvasRoot after AddComponent returns, so the label is made here rather than
// in Awake. Without a canvas praise_ stays unset, and the code that uses it checks for that.
void FinishEffects::Start() {
    if (!canvasRoot) {
        return;
    }
    GameObject* object =
        GameObject::CreateWith<engine::ui::RectTransform>("Praise", canvasRoot.get());
    auto* rect = static_cast<engine::ui::RectTransform*>(object->transform());
    // A provisional place, 0.3 * 1920 = 576 units below the top; OnClearComplete works out the
    // real one for each building.
    rect->Pin({0.5f, 1}, {1000, 220}, {0, -kPraiseDrop * 1920});
    praise_ = object->AddComponent<engine::ui::Text>();
    praise_->fontSize = 88;
    praise_->color = kPraiseColor;
    praise_->outlineColor = kPraiseOutline;
    praise_->raycastTarget = false;  // the offers that follow take the taps
    object->SetActive(false);
}

void FinishEffects::OnNewBuilding(GameObject* building) {
    building_ = building;
    bubbles_.clear();
    sparkles_.clear();
    // A negative clock means that no clear sequence is running; from 0 up it counts the seconds
    // since the building became clear.
    clear_ = -1;
    if (praise_) {
        praise_->gameObject()->SetActive(false);
    }
}

// Computes the world-space box around the body's vertices. It returns false without a building,
// control or mesh, and low_ and high_ then keep their earlier values. Visiting each vertex costs
// time, so it is called on completion events and not per frame.
bool FinishEffects::MeasureBuilding() {
    if (!building_) {
        return false;
    }
    // The building's own body: the renderer beside its control (not its plot or its effects).
    auto* control = building_->GetComponentInChildren<game::BuildingControl>();
    auto* renderer = control ? control->GetComponent<engine::MeshRenderer>() : nullptr;
    bool any = false;
    glm::vec3 low(1e9f), high(-1e9f);
    if (renderer && renderer->mesh) {
        for (const glm::vec3& p : renderer->mesh->positions) {
            const glm::vec3 world = renderer->transform()->TransformPoint(p);
            low = glm::min(low, world);
            high = glm::max(high, world);
            any = true;
        }
    }
    if (any) {
        low_ = low;
        high_ = high;
    }
    return any;
}

// Returns the label's vertical offset from the canvas's top edge, negative downwards. It reads
// low_ and high_, so MeasureBuilding has to run first.
float FinishEffects::PraisePlace() const {
    const glm::vec2 canvas = canvasRoot ? canvasRoot->rectSize() : glm::vec2(1080, 1920);
    const float fallback = -kPraiseDrop * canvas.y;
    engine::Camera* camera = engine::Camera::main();
    const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    if (!camera || !building_ || screen.y <= 0 || canvas.y <= 0) {
        return fallback;
    }
    // The building's top as the camera sees it: the highest of its roof's front and back.
    float topPixels = -1e9f;
    // Which edge looks higher depends on the camera's height and tilt, so both are projected. A
    // point behind the camera has no meaningful screen place and is skipped.
    for (const float z : {low_.z, high_.z}) {
        const glm::vec3 at = camera->WorldToScreenPoint({(low_.x + high_.x) / 2, high_.y, z});
        if (at.z > 0) {
            topPixels = std::max(topPixels, at.y);
        }
    }
    if (topPixels < -1e8f) {
        return fallback;
    }
    const float unitsPerPixel = canvas.y / screen.y;
    const float fromTop = (screen.y - topPixels) * unitsPerPixel;  // the top, below the canvas's
    const float barBottom = HudFor(screen).topShare * canvas.y;
    // Above the top; below the bar when there is room for both.
    const float middle = std::max(fromTop - kPraiseAboveTop, barBottom + kPraiseBelowBar);
    // Take a canvas 1920 high and a bar ending at 192. With the building's top at 520, middle is
    // max(440, 252) = 440 and the result -440. With the top at 200, middle is max(120, 252) = 252,
    // but the limit of 200 - 40 = 160 wins: staying above the roof matters more than clearing the
    // bar.
    return -std::min(middle, fromTop - kPraiseAboveTop / 2);
}

// Needs measured bounds, more than twice `inset` wide and high, or the random ranges turn inside
// out. The 0.15 offset keeps the bits from sinking into the wall.
glm::vec3 FinishEffects::OnFront(float inset) {
    // The camera looks along +z: the front is the building's lowest z.
    return {random_.Range(low_.x + inset, high_.x - inset),
            random_.Range(low_.y + inset, high_.y - inset), low_.z - 0.15f};
}

int FinishEffects::sparkleCount() const {
    return sparkleLook_ ? sparkleLook_->particleCount() : 0;
}

void FinishEffects::OnFoamComplete() {
    // The success chime of both completions is the game's sound cues'.
    PlayFinishSound("pop");
    if (!MeasureBuilding()) {
        return;
    }
    bubbles_.clear();
    for (int i = 0; i < game::Accessibility::Current().Particles(kFinishBubbles); ++i) {
        Bit b;
        b.position = OnFront(0.1f);
        // Negative z carries the bubbles off the wall towards the camera.
        b.velocity = glm::vec3(random_.Range(-1.0f, 1.0f), random_.Range(-0.2f, 1.5f),
                               random_.Range(-1.6f, -0.4f));
        b.delay = random_.Range(0.0f, 0.15f);
        b.life = random_.Range(0.3f, 0.5f);
        b.size = random_.Range(0.14f, 0.3f);
        bubbles_.push_back(b);
    }
}

void FinishEffects::OnClearComplete() {
    clear_ = 0;
    sparkles_.clear();
    const game::Accessibility access = game::Accessibility::Current();
    if (MeasureBuilding()) {
        for (int i = 0; i < access.Particles(kSparkles); ++i) {
            Bit b;
            b.position = OnFront(0.05f);
            // The latest start is kDuration - 0.4 and the longest life 0.4, so each sparkle can
            // finish before Update ends the sequence.
            b.delay = random_.Range(0.0f, kDuration - 0.4f);
            b.life = random_.Range(0.3f, 0.4f);
            b.size = random_.Range(0.25f, 0.5f);
            sparkles_.push_back(b);
        }
    }
    if (praise_) {
        const auto& praises = Praises();
        // Praises take turns rather than being random: a pick of 3 shows "Praise4", and the next
        // wraps round to "Praise1".
        const size_t pick = static_cast<size_t>(praiseIndex_++) % praises.size();
        praise_->SetText(game::Localization::Format("Praise" + std::to_string(pick + 1), {}));
        praise_->gameObject()->SetActive(true);
        // The place must be known before ShowPraise applies it. Calling that at once with 0
        // shrinks the label, so it can't appear at its previous size before the next Update.
        praiseY_ = PraisePlace();
        ShowPraise(0);
    }
    if (framing && !access.reducedMotion) {
        framing->Nudge(kNudgeDistance, kNudgeSeconds);
    }
}

void FinishEffects::ShowPraise(float t) {
    if (!praise_) {
        return;
    }
    // Pops up past its size and settles, holds, then fades out by the end.
    float scale = 1;
    // Scale rises to 1.15 at 0.15 s, passing 0.575 halfway, then drops back to 1 at 0.25 s.
    if (t < 0.15f) {
        scale = 1.15f * t / 0.15f;
    } else if (t < 0.25f) {
        scale = 1.15f - 0.15f * (t - 0.15f) / 0.1f;
    }
    const float fade = std::clamp((kDuration - t) / 0.2f, 0.0f, 1.0f);
    // The lower limit avoids a zero scale at t = 0, which would make the transform impossible to
    // invert.
    praise_->transform()->SetLocalScale(glm::vec3(std::max(scale, 0.01f)));
    if (canvasRoot) {
        auto* rect = static_cast<engine::ui::RectTransform*>(praise_->transform());
        rect->anchoredPosition = {0, praiseY_};
    }
    glm::vec4 color = kPraiseColor;
    color.a = fade;
    praise_->color = color;
    glm::vec4 outline = kPraiseOutline;
    outline.a = fade;
    praise_->outlineColor = outline;
    if (t >= kDuration) {
        praise_->gameObject()->SetActive(false);
    }
}

void FinishEffects::Update() {
    // Unscaled time keeps the effects running at normal speed when the game's time is slowed or
    // stopped.
    const float dt = engine::Time::unscaledDeltaTime();
    // One scratch list serves the three emitters in turn, so it is cleared after each hand-over.
    std::vector<engine::Particle> dots;

    for (Bit& b : bubbles_) {
        b.age += dt;
        if (b.age < b.delay) {
            continue;
        }
        b.position += b.velocity * dt;
        const float t = (b.age - b.delay) / b.life;
        if (t < 1) {
            // A bubble swells from 0.6 to 1.4 times its size while it fades; halfway it has its
            // own size and an opacity of 0.475.
            dots.push_back(Dot(b.position, b.size * (0.6f + 0.8f * t), {1, 1, 1, 0.95f * (1 - t)}));
        }
    }
    std::erase_if(bubbles_, [](const Bit& b) { return b.age >= b.delay + b.life; });
    if (bubbleLook_) {
        // An empty list is handed over too, which removes the last popped bubbles from view.
        bubbleLook_->SetParticles(dots);
    }
    dots.clear();

    if (clear_ >= 0) {
        clear_ += dt;
        // The shine: a slanted band of soft glow that sweeps from left to right over the front.
        const float s = clear_ / kShineSeconds;
        if (s < 1) {
            const float width = high_.x - low_.x;
            const float height = std::max(0.5f, high_.y - low_.y);
            // The band starts and ends 0.3 widths outside the building, so it enters and leaves
            // gradually. For a front from 0 to 2 its centre moves from -0.6 to 2.6.
            const float centre = glm::mix(low_.x - 0.3f * width, high_.x + 0.3f * width, s);
            // About one dot per 0.12 units of height, with a minimum of 8 steps: a height of 2.5
            // gives 20 steps and so 21 dots.
            const int steps = std::max(8, static_cast<int>(height / 0.12f));
            for (int i = 0; i <= steps; ++i) {
                const float k = static_cast<float>(i) / static_cast<float>(steps);
                const float y = low_.y + k * height;
                // The top leads the bottom by 0.35 of the height, which gives the slant.
                const float x = centre + (k - 0.5f) * height * 0.35f;
                if (x < low_.x || x > high_.x) {
                    continue;
                }
                // Neighbouring dots overlap several deep: each adds only a little.
                const float strength = 0.11f * std::sin(glm::pi<float>() * s);
                // The strength follows a half sine: nothing at either end of the sweep, 0.11 in
                // the middle.
                dots.push_back(Dot({x, y, low_.z - 0.12f}, 0.8f, {1, 1, 0.92f, strength}));
            }
        }
        if (shineLook_) {
            shineLook_->SetParticles(dots);
        }
        dots.clear();

        // Sparkles: stars that flare up and die away one after another.
        for (Bit& b : sparkles_) {
            // Sparkles take their age from the shared clock instead of their own age field, and
            // they don't move.
            const float t = (clear_ - b.delay) / b.life;
            if (t > 0 && t < 1) {
                const float flare = std::sin(glm::pi<float>() * t);
                dots.push_back(Dot(b.position, b.size * flare, {1, 0.97f, 0.85f, flare}));
            }
        }
        if (sparkleLook_) {
            sparkleLook_->SetParticles(dots);
        }
        dots.clear();

        // Runs before the clock is reset, because the label hides itself only when it is given a
        // time of at least kDuration.
        ShowPraise(clear_);
        if (clear_ >= kDuration) {
            clear_ = -1;
            if (shineLook_) {
                // Once the clock is negative this block is skipped, so the emitters have to be
                // emptied now or their last dots would stay.
                shineLook_->SetParticles({});
            }
            if (sparkleLook_) {
                sparkleLook_->SetParticles({});
            }
        }
    }
}

// The camera framing should already exist when this is called; if none is found, the finish plays
// without the camera nudge.
FinishEffects* BuildFinish(engine::ui::RectTransform* canvasRoot) {
    GameObject* object = GameObject::Create("Finish");
    auto* finish = object->AddComponent<FinishEffects>();
    finish->canvasRoot = canvasRoot;
    finish->framing = engine::FindObjectOfType<CameraFraming>();
    return finish;
}

}  // namespace content
