#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace content {

// One building as the generator describes it (assets/buildings/Room_X/Bld_X_NN.json). Lengths
// are world units in the building's own space: origin at the centre of its base, front facing -z.
struct BuildingDescriptor {
    enum class RoofKind { Gable, Hip, Flat, Mansard };
    enum class Dirt { Flies, Dust };
    // What stands on a flat roof and gives a tower its outline: an upper storey set back from
    // the edges, slim towers at the four corners, or two receding steps.
    enum class Crown { None, Setback, Corners, Stepped };

    struct Chimney {
        float offset = 0;  // x of its centre
        float width = 0.3f;
        float height = 1;
    };
    struct Balcony {
        int floor = 2;  // counted from 1, the ground floor
        float width = 1;
    };
    // How strongly the building wears each kind of dirt, 0 (none) to 1, drawn over its grime
    // colour by the building shader: soot and smoke on the upper walls and round the chimney,
    // moss and algae at the foot and on the shaded faces, mud splashed low on the walls, rust
    // running down from the sills, a light film of dust everywhere, and droppings and leaves on
    // the roofs and ledges.
    struct GrimeMix {
        float soot = 0.5f;
        float moss = 0.2f;
        float mud = 0.2f;
        float rust = 0.2f;
        float dust = 0.3f;
        float litter = 0.2f;
    };

    std::string name;
    int district = 1;
    int building = 1;
    float ptintPercent = 75;

    float width = 3;
    float depth = 2.5f;
    int floors = 1;
    float floorHeight = 1.7f;

    RoofKind roofKind = RoofKind::Gable;
    float roofHeight = 1;
    float roofOverhang = 0.15f;
    std::optional<float> antenna;  // mast height on flat roofs
    Crown crown = Crown::None;     // on flat roofs only

    int windowsPerFloor = 2;
    float windowWidth = 0.5f;
    float windowHeight = 0.8f;
    bool shutters = false;
    bool windowBoxes = false;

    float doorOffset = 0;
    float doorWidth = 0.6f;
    float doorHeight = 1;

    std::optional<Chimney> chimney;
    std::vector<Balcony> balconies;
    bool awning = false;

    glm::vec4 wallColor{1};
    glm::vec4 roofColor{1};
    glm::vec4 trimColor{1};
    glm::vec4 windowColor{1};
    glm::vec4 doorColor{1};
    glm::vec4 grimeColor{1};
    GrimeMix grime;

    Dirt dirt = Dirt::Flies;
    float targetDown = 0;
    float targetUp = 1;

    float bodyHeight() const { return floorHeight * static_cast<float>(floors); }

    // Reads a descriptor; nothing, with the reason in `error`, for malformed text, a missing
    // field or a field of the wrong kind. Values are checked: a size out of its range, an unknown
    // roof kind or dirt, a colour that is not "#RRGGBB", a count out of range (the ranges are in
    // building_descriptor.cpp) is logged as an error naming `source` (the descriptor's file) and
    // the field, and the descriptor goes on with that field's default above (white for a colour,
    // a gable for a roof, flies for dirt, that kind's default for a grime
    // weight, both targets for a pair out of order); a bad antenna or
    // balcony is left off. Such a building still builds and can be cleaned, only looks plainer.
    static std::optional<BuildingDescriptor> Parse(const std::string& json, std::string& error,
                                                   const std::string& source = "(no file)");
};

// "#RRGGBB" as an opaque colour; white for anything else.
glm::vec4 ColorFromHex(const std::string& hex);

}  // namespace content
