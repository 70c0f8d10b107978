/*
 * Supplies the map's building pictures in two qualities and swaps between them behind a fixed
 * sprite path. Each path's loader hands out a sprite whose texture is a front view computed on the
 * CPU from the building's descriptor. The painter then spreads its work over frames: a picture is
 * staged in one Update, drawn by the engine before the next, and collected there, where the
 * sprite's texture and uv are replaced. One camera, one stage and one target serve in turn;
 * pending_ tells whether they are in use, and shown_ records by index which pictures need no more
 * work.
 */
#include "content/ui/building_icons.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "content/buildings/building_descriptor.h"
#include "content/buildings/building_material.h"
#include "content/buildings/building_templates.h"
#include "content/ui/portraits.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "game/app/services.h"
#include "game/state/game_data.h"

namespace content {

namespace {

// Their product, 72, must match the size of shown_ in the header, because the indexes into that
// array are worked out from these two numbers.
constexpr int kIconDistricts = 12;
constexpr int kIconBuildings = 6;

// A missing text asset and a text that fails to parse both come back empty, and the parse error is
// dropped. Callers have to cover that case: the flat picture turns blank, and Stage gives up the
// render.
std::optional<BuildingDescriptor> DescriptorOf(int district, int building) {
    const auto text = engine::Assets::Find<engine::TextAsset>(
        "buildings/" + BuildingTemplatePath(district, building));
    if (!text) {
        return std::nullopt;
    }
    std::string error;
    return BuildingDescriptor::Parse(text->text, error);
}

// A picture of `width` x `height` texels, y downwards, filled shape by shape.
struct Canvas {
    int width;
    int height;
    std::vector<uint8_t> rgba;

    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    // Fills the texels whose centres `inside` accepts.
    template <class Inside>
    void Fill(glm::vec4 color, int x0, int y0, int x1, int y1, Inside inside) {
        // Shapes may reach past the picture: clamping cuts them off at its edge instead of letting
        // the loops write outside rgba, and a box wholly outside becomes empty.
        x0 = std::clamp(x0, 0, width);
        x1 = std::clamp(x1, 0, width);
        y0 = std::clamp(y0, 0, height);
        y1 = std::clamp(y1, 0, height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (!inside(x + 0.5f, y + 0.5f)) {
                    continue;
                }
                uint8_t* t = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                // Channels are rounded, so 0.8 becomes 204. The alpha of `color` is ignored: a
                // covered texel becomes opaque and replaces what was there, so the order of the
                // calls decides which shape is in front.
                for (int c = 0; c < 3; ++c) {
                    t[c] =
                        static_cast<uint8_t>(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255));
                }
                t[3] = 255;
            }
        }
    }
    // The box is widened to whole texels, then the test on centres decides. From 2.3 to 5.6 the
    // loop visits texels 2 to 5, and all four centres, 2.5 to 5.5, lie inside. The far edges are
    // exclusive, so two rectangles that share an edge never both claim a texel. As y runs
    // downwards, y0 is the upper edge.
    void Rect(glm::vec4 color, float x0, float y0, float x1, float y1) {
        Fill(color, static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
             static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1)),
             [&](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
    }
};

}  // namespace

std::string BuildingIconPath(int district, int building) {
    return fmt::format("UI/BuildingsIcons/bi{}_{}", district, building);
}

// Paints from back to front (wall, windows, door, roof, chimney), since each shape overwrites the
// ones before it. World x is measured from the middle of the front and world y from the ground.
engine::Image DrawBuildingElevation(const BuildingDescriptor& d) {
    Canvas canvas(kIconWidth, kIconHeight);
    const float wallHeight = d.floors * d.floorHeight;
    const float roofHeight =
        d.roofKind == BuildingDescriptor::RoofKind::Flat ? 0.15f : d.roofHeight;
    const float totalWidth = d.width + 2 * d.roofOverhang;
    const float totalHeight = wallHeight + roofHeight;
    // World units to texels, with a margin; the ground at the bottom.
    const float scale = std::min((kIconWidth - 24) / totalWidth, (kIconHeight - 16) / totalHeight);
    const float cx = kIconWidth / 2.0f;
    // The scale fits the building into 232 by 192 texels, and the ground line is at 200, so the
    // roof's top is never above row 8. A building 9 wide and 10 high gets min(25.8, 19.2) = 19.2
    // texels a unit: the height decides.
    const float ground = kIconHeight - 8.0f;
    auto X = [&](float x) { return cx + x * scale; };
    auto Y = [&](float y) { return ground - y * scale; };

    const float half = d.width / 2;
    canvas.Rect(d.wallColor, X(-half), Y(wallHeight), X(half), Y(0));
    // Windows on each floor, the door on the ground floor.
    for (int floor = 0; floor < d.floors; ++floor) {
        // The sill takes 0.55 of the height the window leaves free, so the window sits a little
        // above the middle of its floor. With floors of 3 and windows of 1.2 the sill is at 0.99,
        // and at 3.99 one floor up.
        const float base = floor * d.floorHeight + (d.floorHeight - d.windowHeight) * 0.55f;
        for (int w = 0; w < d.windowsPerFloor; ++w) {
            // Windows stand in the middle of equal shares of the width: four on a front 8 wide
            // come at -3, -1, 1 and 3. With no windows the loop does not run, so nothing is
            // divided by zero.
            const float x = -half + d.width * (w + 0.5f) / d.windowsPerFloor;
            // A ground-floor window that would overlap the door is left out. With a door 1.2 wide
            // at 1 and windows 1 wide, the limit is 1.1: the window at 1 goes, those at -1 and 3
            // stay.
            if (floor == 0 && std::abs(x - d.doorOffset) < (d.doorWidth + d.windowWidth) / 2) {
                continue;
            }
            // The frame is a larger rectangle drawn first; the pane then covers all but a rim of
            // 0.06 units.
            canvas.Rect(d.trimColor, X(x - d.windowWidth / 2 - 0.06f),
                        Y(base + d.windowHeight + 0.06f), X(x + d.windowWidth / 2 + 0.06f),
                        Y(base - 0.06f));
            canvas.Rect(d.windowColor, X(x - d.windowWidth / 2), Y(base + d.windowHeight),
                        X(x + d.windowWidth / 2), Y(base));
        }
    }
    canvas.Rect(d.doorColor, X(d.doorOffset - d.doorWidth / 2), Y(d.doorHeight),
                X(d.doorOffset + d.doorWidth / 2), Y(0));
    // The roof: a gable or hip as a triangle or trapezoid, a flat roof as a parapet.
    const float roofHalf = half + d.roofOverhang;
    const float top = Y(wallHeight + roofHeight);
    const float eave = Y(wallHeight);
    const float ridgeHalf = d.roofKind == BuildingDescriptor::RoofKind::Gable  ? 0.0f
                            : d.roofKind == BuildingDescriptor::RoofKind::Flat ? roofHalf
                                                                               : roofHalf * 0.45f;
    canvas.Fill(d.roofColor, 0, static_cast<int>(top), kIconWidth,
                static_cast<int>(std::ceil(eave)), [&](float x, float y) {
                    // The half width runs evenly from roofHalf at the eave to ridgeHalf at the
                    // top. For a roofHalf of 4.5 neither gable nor flat, the ridge is 2.025 and
                    // the half width midway is about 3.26. The floor of 1 on the divisor covers a
                    // roof less than a texel high.
                    const float t = (eave - y) / std::max(eave - top, 1.0f);  // 0 eave, 1 top
                    const float halfAt = (roofHalf + (ridgeHalf - roofHalf) * t) * scale;
                    return std::abs(x - cx) <= halfAt && y >= top && y <= eave;
                });
    if (d.chimney && d.roofKind != BuildingDescriptor::RoofKind::Flat) {
        const auto& c = *d.chimney;
        // The chimney starts 0.4 of the way up the roof, over the roof already painted, and ends
        // at its own height above the walls. That height plays no part in the scale, so a very
        // tall one is cut at the picture's edge.
        canvas.Rect(d.trimColor, X(c.offset - c.width / 2), Y(wallHeight + c.height),
                    X(c.offset + c.width / 2), Y(wallHeight + roofHeight * 0.4f));
    }
    engine::Image image;
    image.width = kIconWidth;
    image.height = kIconHeight;
    image.rgba = std::move(canvas.rgba);
    return image;
}

namespace {

// The flat front view, drawn when first shown and let go of once uploaded.
std::shared_ptr<engine::Texture> FlatIconTexture(int district, int building) {
    // The callback runs after this function has returned, so it captures the two numbers by value
    // and looks the descriptor up when it draws. Without a descriptor it still returns a full-size
    // picture, wholly transparent.
    return engine::Texture::Redrawable(kIconWidth, kIconHeight, [district, building] {
        if (const auto descriptor = DescriptorOf(district, building)) {
            return DrawBuildingElevation(*descriptor);
        }
        engine::Image blank;
        blank.width = kIconWidth;
        blank.height = kIconHeight;
        blank.rgba.assign(static_cast<size_t>(kIconWidth) * kIconHeight * 4, 0);
        return blank;
    });
}

// District 3, building 5 gives 2 * 6 + 4 = 16. GiveBackUnwanted and Stage undo it: 16 / 6 + 1 = 3
// and 16 % 6 + 1 = 5. Change all of them together.
int IconIndex(int district, int building) {
    return (district - 1) * kIconBuildings + building - 1;
}

// The pictures worth keeping rendered, the most wanted first: the district the map shows and the
// ones either side of it (where a page slides to and from).
std::vector<int> WantedIcons() {
    // Without game data the map is taken to show district 1. At either end of the range one
    // neighbour is missing, so the list has 12 entries instead of 18.
    const game::GameData* data = game::Services::gameData();
    const int shown = data ? std::clamp(data->currentDistrictNum, 1, kIconDistricts) : 1;
    std::vector<int> wanted;
    for (const int district : {shown, shown + 1, shown - 1}) {
        if (district < 1 || district > kIconDistricts) {
            continue;
        }
        for (int building = 1; building <= kIconBuildings; ++building) {
            wanted.push_back(IconIndex(district, building));
        }
    }
    return wanted;
}

}  // namespace

void RegisterBuildingIcons(engine::Engine& engine) {
    for (int district = 1; district <= kIconDistricts; ++district) {
        for (int building = 1; building <= kIconBuildings; ++building) {
            const std::string path = BuildingIconPath(district, building);
            // The loader captures its values, as it runs long after the loop. Later swaps change
            // the texture inside the sprite found under this path and leave the path and pixelSize
            // alone.
            engine.assets.RegisterLoader<engine::Sprite>(path, [path, district, building] {
                auto sprite = std::make_shared<engine::Sprite>();
                sprite->name = path;
                sprite->pixelSize = {kIconWidth, kIconHeight};
                // Drawn when first shown: the painter's render usually takes its place first.
                sprite->texture = FlatIconTexture(district, building);
                return sprite;
            });
        }
    }
}

// The answer can turn from true back to false: the wanted list follows the district shown, so a
// move to another district may bring in pictures not yet rendered.
bool BuildingIconPainter::done() const {
    if (portraitsWarmed_ < kPortraitCount || pending_) {
        return false;
    }
    if (!enabledGpu_) {
        return true;
    }
    const std::vector<int> wanted = WantedIcons();
    return std::all_of(wanted.begin(), wanted.end(),
                       [this](int index) { return shown_[static_cast<size_t>(index)]; });
}

void BuildingIconPainter::Start() {
    // Taken before the early return, because Update measures its delay from it without a GPU too,
    // where the portraits are still made.
    startedAt_ = engine::Time::unscaledTime();
    enabledGpu_ = engine::Renderer::Get().drawsPixels();
    if (!enabledGpu_) {
        return;
    }
    engine::GameObject* cameraObject = engine::GameObject::Create("IconCamera");
    camera_ = cameraObject->AddComponent<engine::Camera>();
    camera_->cullingMask = 1u << kStageLayer;
    // A clear sky behind the building.
    camera_->backgroundColor = {0.80f, 0.91f, 0.99f, 1};
    camera_->backgroundTopColor = {0.42f, 0.68f, 0.95f, 1};
    camera_->fieldOfView = 30;
    camera_->depth = -10;
    // The camera stays off except while a stage waits to be drawn: Stage turns it on, Finish turns
    // it off.
    camera_->SetEnabled(false);
}

void BuildingIconPainter::Update() {
    // The start (the fade in, the first building) has the frames to itself.
    if (engine::Time::unscaledTime() - startedAt_ < kStartAfter) {
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    // The buyers' portraits first, one a frame, so that the first offer window finds them made.
    if (portraitsWarmed_ < kPortraitCount) {
        // Counted up before the look-up, so the names run from person1 to the one numbered
        // kPortraitCount. The return below keeps portraits and renders out of the same frame.
        ++portraitsWarmed_;
        engine::Assets::Find<engine::Sprite>("UI/PeopleIcons/person" +
                                             std::to_string(portraitsWarmed_));
        workSeconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return;
    }
    if (!enabledGpu_) {
        return;
    }
    // Must come before the rest. It frees the camera, target and stage for the next picture, and
    // it sets shown_, without which the same picture would be listed as missing again. If the map
    // has moved on meanwhile, GiveBackUnwanted drops the new render right away.
    if (pending_) {
        Finish();
    }
    const std::vector<int> wanted = WantedIcons();
    GiveBackUnwanted(wanted);
    std::vector<int> missing;
    for (const int index : wanted) {
        if (!shown_[static_cast<size_t>(index)]) {
            missing.push_back(index);
        }
    }
    // At most one picture is staged per frame. If 26 and 27 are the first missing, 26 is staged
    // and 27 is named as the likely next; for the last one missing, -1 says there is none.
    if (!missing.empty()) {
        Stage(missing[0], missing.size() > 1 ? missing[1] : -1);
    }
    workSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void BuildingIconPainter::GiveBackUnwanted(const std::vector<int>& wanted) {
    for (int index = 0; index < kIconDistricts * kIconBuildings; ++index) {
        if (!shown_[static_cast<size_t>(index)] ||
            std::find(wanted.begin(), wanted.end(), index) != wanted.end()) {
            continue;
        }
        // Out of reach of the map's next page: the render's texels go, the flat picture (drawn
        // only if shown) stands in until the district comes near again.
        shown_[static_cast<size_t>(index)] = false;
        const int district = index / kIconBuildings + 1;
        const int building = index % kIconBuildings + 1;
        if (auto sprite =
                engine::Assets::Find<engine::Sprite>(BuildingIconPath(district, building))) {
            sprite->texture = FlatIconTexture(district, building);
            // The render brought its own uv along; the flat picture fills its whole texture, so
            // the full range has to be restored with it.
            sprite->uv = {0, 0, 1, 1};
        }
        ++givenBack_;
    }
}

void BuildingIconPainter::Stage(int index, int then) {
    const int district = index / kIconBuildings + 1;
    const int building = index % kIconBuildings + 1;
    const auto look = LookOfBuilding(district, building);
    const auto descriptor = DescriptorOf(district, building);
    // The next building's parts are made on a worker while this one is drawn.
    if (then >= 0) {
        engine::Assets::Find<engine::ObjectTemplate>(
            BuildingTemplatePath(then / kIconBuildings + 1, then % kIconBuildings + 1));
    }
    if (!look || !descriptor || !camera_.get()) {
        // Without the mark this index would stay first among the missing and hold up every picture
        // behind it.
        shown_[static_cast<size_t>(index)] = true;  // nothing to render: the flat picture stays
        return;
    }
    // Fully washed, the building material shows no mask, so one blank texel stands in for it.
    if (!blankMask_) {
        engine::Image blank;
        blank.width = 1;
        blank.height = 1;
        blank.rgba.assign(4, 0);
        blankMask_ = std::make_shared<engine::Texture>(std::move(blank));
    }
    auto material = MakeBuildingMaterial(blankMask_, *descriptor, look->uvPerUnit);
    material->SetFloat("_FoamFiller", 1);
    material->SetFloat("_CleartxtrFiller", 1);

    engine::GameObject* stage = engine::GameObject::Create("IconStage");
    // Stages are 20 units apart along x by index: picture 16 stands at x 2320.
    const glm::vec3 origin(kStageDistance + index * 20.0f, 0, kStageDistance);
    stage->transform()->SetPosition(origin);
    const auto addPart = [&](const std::shared_ptr<engine::Mesh>& mesh, glm::vec3 offset,
                             std::shared_ptr<engine::Material> partMaterial) {
        engine::GameObject* part = engine::GameObject::Create("IconPart", stage->transform());
        part->transform()->SetLocalPosition(offset);
        auto* renderer = part->AddComponent<engine::MeshRenderer>();
        renderer->mesh = mesh;
        renderer->SetSharedMaterial(std::move(partMaterial));
        // The camera's mask holds just this layer, so a part left on another one would be absent
        // from the picture.
        renderer->layer = kStageLayer;
    };
    addPart(look->mesh, glm::vec3(0), std::move(material));
    addPart(look->shadow, look->shadowOffset, look->shadowMaterial);
    stage_ = stage;
    stagedDistrict_ = district;
    stagedBuilding_ = building;
    stagedIndex_ = index;

    // Frame the whole front, a little from above and to the side.
    const float height = descriptor->floors * descriptor->floorHeight + descriptor->roofHeight;
    // The width is turned into the height it needs at the picture's proportions, plus 15 percent,
    // and the larger one decides. For a front 8 wide and 10 high, 7.5 loses to 10; half the field
    // of view is 15 degrees, so the distance is 6.2 / 0.268 + 1, about 24.1.
    const float size = std::max(height, descriptor->width * kIconHeight / kIconWidth * 1.15f);
    const float distance = size * 0.62f / std::tan(glm::radians(camera_->fieldOfView / 2)) + 1;
    const glm::vec3 centre = origin + glm::vec3(0, height * 0.48f, 0);
    camera_->transform()->SetPosition(centre +
                                      glm::normalize(glm::vec3(-0.35f, 0.3f, -1)) * distance);
    camera_->transform()->LookAt(centre);
    // Each picture gets a new target, because the sprite goes on using the texture of the last one
    // after Finish lets the target go.
    target_ = std::make_shared<engine::RenderTexture>(kIconWidth, kIconHeight);
    camera_->targetTexture = target_;
    camera_->SetEnabled(true);
    pendingPath_ = BuildingIconPath(district, building);
    pending_ = true;
}

// Collects what the camera drew since Stage. The sprite takes the texture and uv before target_ is
// dropped, and the stage goes before ReleaseBuilding lets go of the parts it was showing.
void BuildingIconPainter::Finish() {
    pending_ = false;
    camera_->SetEnabled(false);
    if (auto sprite = engine::Assets::Find<engine::Sprite>(pendingPath_)) {
        const auto rendered = target_->MakeSprite(pendingPath_);
        sprite->texture = rendered->texture;
        sprite->uv = rendered->uv;
        shown_[static_cast<size_t>(stagedIndex_)] = true;
        ++rendered_;
    }
    camera_->targetTexture = nullptr;
    target_ = nullptr;
    ClearStage();
    // Unless it is in play, the building's parts are made again when it is next asked for.
    ReleaseBuilding(stagedDistrict_, stagedBuilding_);
}

// Does nothing when no stage stands, so OnDestroy can call it at any moment, between pictures or
// in the middle of one.
void BuildingIconPainter::ClearStage() {
    if (engine::GameObject* stage = stage_.get()) {
        engine::Destroy(stage);
    }
}

// The camera and the stage are objects of their own, not children of the painter, so they have to
// be destroyed here. Without a GPU neither was made, and both checks fall through.
void BuildingIconPainter::OnDestroy() {
    ClearStage();
    if (engine::Camera* camera = camera_.get()) {
        engine::Destroy(camera->gameObject());
    }
}

}  // namespace content
