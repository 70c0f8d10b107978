/*
 * Turns building descriptors into object templates whose copies share their heavy parts, and holds
 * those parts only while they are wanted. RegisterBuildings installs a loader for each path; when
 * a path is asked for, the loader parses the descriptor and starts a job that makes the parts.
 * Copying the template waits for that job, assembles the components on the root, then moves the
 * in-play window on to this building and its successor. The shelf and the template's lambda hold
 * the same job, so pictures and copies draw on one set of parts, and either holder can go first.
 */
#include "content/buildings/building_templates.h"

#include <map>
#include <set>

#include <fmt/format.h>

#include "content/buildings/building_geometry.h"
#include "content/buildings/building_material.h"
#include "content/buildings/building_noise.h"
#include "content/buildings/dirt_bake.h"
#include "content/buildings/dirt_effects.h"
#include "content/buildings/last_spots_glow.h"
#include "content/buildings/part_clean_feedback.h"
#include "engine/engine.h"
#include "engine/particles/collider.h"
#include "engine/platform/background_work.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/audio/particle_collide_handler.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "packages/paint/paint_brush.h"
#include "packages/paint/paintable_surface.h"

namespace content {

namespace {

using engine::GameObject;

// Twelve districts give the letters A to L in the paths. Together with the six buildings in each,
// this also fixes where the chain of next buildings ends.
constexpr int kDistricts = 12;
constexpr int kBuildingsPerDistrict = 6;

// What every copy of one building shares.
struct BuildingParts {
    // A copy of its own, since buildings are assembled long after the parsed descriptor has gone.
    BuildingDescriptor descriptor;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<const engine::MeshCollider::Shape> collider;
    std::shared_ptr<const paint::Coverage> coverage;
    float uvPerUnit = 0.1f;
    glm::vec3 smokeOrigin{0};
    // Indexed by mask region number, which is also the BuildingPart value.
    std::array<glm::vec3, kBuildingPartCount> partCentres{};
    std::shared_ptr<engine::Mesh> shadow;
};

engine::Transform* MakeMark(const char* name, GameObject& building, float height) {
    GameObject* mark = GameObject::Create(name, building.transform());
    mark->transform()->SetLocalPosition({0, height, 0});
    return mark->transform();
}

constexpr glm::vec3 kShadowOffset{0, 0.005f, 0};

const std::shared_ptr<engine::Material>& BlobShadowMaterial() {
    // Made on the first call and then shared by every shadow and every BuildingLook, so a change
    // to it shows on all of them.
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>(engine::Shader::Unlit());
        m->blend = engine::BlendMode::Transparent;
        m->SetColor({0.1f, 0.12f, 0.1f, 0.3f});
        m->name = "Blob Shadow";
        return m;
    }();
    return material;
}

void AddShadow(GameObject& building, const std::shared_ptr<engine::Mesh>& disc) {
    GameObject* shadow = GameObject::Create("Blob Shadow", building.transform());
    shadow->transform()->SetLocalPosition(kShadowOffset);
    auto* renderer = shadow->AddComponent<engine::MeshRenderer>();
    renderer->mesh = disc;
    renderer->SetSharedMaterial(BlobShadowMaterial());
}

// The parts that count towards the cleaning, in the order they are listed.
void AddPartFeedback(GameObject& root, const paint::PaintableSurface& surface,
                     const BuildingParts& parts) {
    auto* feedback = root.AddComponent<PartCleanFeedback>();
    // Region 0 is not listed. From 1 up, one number serves as mask region, BuildingPart and index
    // into partCentres, so the three must keep the same numbering and RegionCount must not exceed
    // kBuildingPartCount.
    for (int region = 1; region < surface.RegionCount(); ++region) {
        // A region with no reachable texels has nothing to wash, so it gets no entry.
        if (surface.RegionReachableTexels(region) > 0) {
            feedback->parts.push_back({BuildingPartName(static_cast<BuildingPart>(region)), region,
                                       parts.partCentres[static_cast<size_t>(region)]});
        }
    }
}

void BuildBuilding(GameObject& root, const BuildingParts& parts) {
    const BuildingDescriptor& d = parts.descriptor;
    root.AddComponent<game::BuildingModel>();
    auto* control = root.AddComponent<game::BuildingControl>();
    auto* renderer = root.AddComponent<engine::MeshRenderer>();
    renderer->mesh = parts.mesh;
    root.AddComponent<engine::MeshCollider>()->SetShape(parts.collider);
    auto* surface = root.AddComponent<paint::PaintableSurface>(parts.coverage);
    surface->uvPerUnit = parts.uvPerUnit;
    root.AddComponent<paint::ParticlePainter>();
    root.AddComponent<game::ParticleCollideHandler>();  // spray hits tick the vibration
    // This has to follow the surface, whose mask it binds. The material is made anew for each
    // copy, because a shared one would show one copy's paint on all of them.
    renderer->SetSharedMaterial(MakeBuildingMaterial(surface->mask(), d, parts.uvPerUnit));
    AddPartFeedback(root, *surface, parts);
    root.AddComponent<LastSpotsGlow>();
    root.AddComponent<DirtBake>();

    control->ptintPercent = d.ptintPercent;
    control->targetUp = MakeMark("TargetUp", root, d.targetUp);
    control->targetDown = MakeMark("TargetDown", root, d.targetDown);
    const DirtEffects effects = AddDirtEffects(root, d, parts.smokeOrigin);
    control->FireEmitter = effects.fire;
    control->SmokeEmitter = effects.smoke;
    AddShadow(root, parts.shadow);
}

// Needs nothing but the descriptor and leaves the shelf and the game objects alone, so it can run
// on a worker. The large pieces of the geometry are moved out, each one once; the small values are
// copied.
std::shared_ptr<const BuildingParts> MakeParts(const BuildingDescriptor& descriptor) {
    BuildingGeometry geometry = BuildBuildingGeometry(descriptor);
    auto parts = std::make_shared<BuildingParts>();
    parts->descriptor = descriptor;
    parts->mesh = std::make_shared<engine::Mesh>(std::move(geometry.mesh));
    parts->collider =
        std::make_shared<const engine::MeshCollider::Shape>(std::move(geometry.triangles));
    parts->coverage = std::make_shared<const paint::Coverage>(std::move(geometry.coverage));
    parts->uvPerUnit = geometry.uvPerUnit;
    parts->smokeOrigin = geometry.smokeOrigin;
    parts->partCentres = geometry.partCentres;
    // Three quarters of the longer side reaches past the corners of any footprint: 4 by 3 gives a
    // radius of 3 against a half diagonal of 2.5, and a square of side 4 gives 3 against about
    // 2.83.
    const float radius = std::max(descriptor.width, descriptor.depth) * 0.75f;
    parts->shadow = std::make_shared<engine::Mesh>(engine::primitives::Cylinder(radius, 0.01f, 40));
    return parts;
}

using PartsJob = engine::BackgroundJob<std::shared_ptr<const BuildingParts>>;

// The engine's registered buildings: the parts of each template made so far, and which
// buildings are in play (the one last copied and the next after it).
struct BuildingShelf {
    // An entry may still be in the making; Get waits for it.
    std::map<std::string, PartsJob> parts;
    std::set<std::string> inPlay;
};

BuildingShelf& Shelf() {
    return *engine::Assets::MadeOnce<BuildingShelf>(
        "Buildings/Shelf", [] { return std::make_shared<BuildingShelf>(); });
}

// Refuses a path in play. Otherwise it drops the shelf's job and the assets' template, and returns
// whether the assets had one to forget. Anyone still holding the template can go on copying it, as
// its lambda keeps the job.
bool Release(BuildingShelf& shelf, const std::string& path) {
    if (shelf.inPlay.count(path) > 0) {
        return false;
    }
    shelf.parts.erase(path);
    return engine::Engine::Get().assets.Forget(path);
}

// A copy of `path` is made: it and `nextPath` are in play now, and those that were before are
// let go of.
void PutInPlay(const std::string& path, const std::string& nextPath) {
    BuildingShelf& shelf = Shelf();
    // The new set must be in place before the loop, because Release checks against it. If {1, 2}
    // was in play and 2 is copied, the set becomes {2, 3}; the loop then lets go of 1, while 2 is
    // refused and keeps its parts.
    std::set<std::string> before = std::move(shelf.inPlay);
    shelf.inPlay = {path};
    if (!nextPath.empty()) {
        shelf.inPlay.insert(nextPath);
    }
    for (const std::string& old : before) {
        Release(shelf, old);
    }
}

// The shared parts are made on a background worker from the moment the template is asked for
// (where there are no threads, by the first copy); the first copy makes them itself if no worker
// has begun, or waits for the one that has. A registered template (`path` given)
// puts its building in play when copied and asks for the template at `nextPath` (when given),
// so that the next building's parts are made while this one shows.
std::shared_ptr<engine::ObjectTemplate> MakeTemplate(const BuildingDescriptor& descriptor,
                                                     const std::string& path,
                                                     const std::string& nextPath) {
    // In the background: the frames come first, and a copy that waits leaves the cores free.
    PartsJob parts = engine::RunInBackground([descriptor] { return MakeParts(descriptor); });
    // Without a path the shelf never learns of the job, and the parts live as long as the template
    // or its copies. With one, a template made again replaces any older entry.
    if (!path.empty()) {
        Shelf().parts[path] = parts;
    }
    return std::make_shared<engine::ObjectTemplate>(
        engine::ObjectTemplate{descriptor.name,
                               [parts, path, nextPath](GameObject& root) {
                                   BuildBuilding(root, *parts.Get());
                                   if (!path.empty()) {
                                       PutInPlay(path, nextPath);
                                   }
                                   if (!nextPath.empty()) {
                                       // The result is dropped, since the call is made to start
                                       // the next building's job. It goes no further than one
                                       // building ahead, because loading a template does not copy
                                       // it.
                                       engine::Assets::Find<engine::ObjectTemplate>(nextPath);
                                   }
                               },
                               {}});
}

// Returns null after logging when the descriptor is absent or does not parse, and then no job is
// started and the shelf stays as it was.
std::shared_ptr<engine::ObjectTemplate> LoadBuilding(const std::string& path,
                                                     const std::string& descriptorPath,
                                                     const std::string& nextPath) {
    const auto text = engine::Assets::Find<engine::TextAsset>(descriptorPath);
    if (!text) {
        engine::Log::Error("no building descriptor at " + descriptorPath);
        return nullptr;
    }
    std::string error;
    const auto descriptor = BuildingDescriptor::Parse(text->text, error, descriptorPath);
    if (!descriptor) {
        engine::Log::Error("the building descriptor " + descriptorPath + " is malformed: " + error);
        return nullptr;
    }
    return MakeTemplate(*descriptor, path, nextPath);
}

}  // namespace

// District 2 gives 'A' + 1 = 'B', used twice, and building 3 is padded to "03". The numbers are
// not checked: district 13 gives the letter M, a path for which RegisterBuildings installs no
// loader.
std::string BuildingTemplatePath(int district, int building) {
    const char letter = static_cast<char>('A' + district - 1);
    return fmt::format("Room_{0}/Bld_{0}_{1:02}", letter, building);
}

std::shared_ptr<engine::ObjectTemplate> MakeBuildingTemplate(const BuildingDescriptor& descriptor) {
    return MakeTemplate(descriptor, "", "");
}

void RegisterBuildings(engine::Engine& engine) {
    for (int district = 1; district <= kDistricts; ++district) {
        for (int building = 1; building <= kBuildingsPerDistrict; ++building) {
            const std::string path = BuildingTemplatePath(district, building);
            const std::string descriptorPath = "buildings/" + path;
            // In the order of the map (and of the pictures made at start).
            const int next = (district - 1) * kBuildingsPerDistrict + building;
            // Counted from 1 this building is number `next`, which is also the index from 0 of the
            // one after it. District 1, building 6 gives 6, so 6 / 6 + 1 = 2 and 6 % 6 + 1 = 1:
            // the first building of district 2. The last gives 72, which fails the test, and the
            // chain ends with an empty path.
            const std::string nextPath =
                next < kDistricts * kBuildingsPerDistrict
                    ? BuildingTemplatePath(next / kBuildingsPerDistrict + 1,
                                           next % kBuildingsPerDistrict + 1)
                    : "";
            // The strings are captured by value because the loader runs long after this loop has
            // ended.
            engine.assets.RegisterLoader<engine::ObjectTemplate>(
                path, [path, descriptorPath, nextPath] {
                    return LoadBuilding(path, descriptorPath, nextPath);
                });
        }
    }
}

std::optional<BuildingLook> LookOfBuilding(int district, int building) {
    const std::string path = BuildingTemplatePath(district, building);
    // Finding the template comes first, as its loader is what puts the parts on the shelf.
    if (!engine::Assets::Find<engine::ObjectTemplate>(path)) {
        return std::nullopt;
    }
    const auto it = Shelf().parts.find(path);
    // A template can exist without an entry here, when another loader was registered for the path
    // and did not go through MakeTemplate.
    if (it == Shelf().parts.end()) {
        return std::nullopt;
    }
    // The reference holds while the shelf keeps the job. The look takes shared pointers from it,
    // so it stays usable after the building is let go of.
    const BuildingParts& parts = *it->second.Get();
    BuildingLook look;
    look.mesh = parts.mesh;
    look.shadow = parts.shadow;
    look.shadowOffset = kShadowOffset;
    look.shadowMaterial = BlobShadowMaterial();
    look.grimeColor = parts.descriptor.grimeColor;
    look.uvPerUnit = parts.uvPerUnit;
    return look;
}

bool ReleaseBuilding(int district, int building) {
    return Release(Shelf(), BuildingTemplatePath(district, building));
}

}  // namespace content
