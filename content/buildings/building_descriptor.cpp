/*
 * Turns the JSON text of a building into a BuildingDescriptor. Parse hands a descriptor full of
 * defaults to Reader, which fills it section by section. Trouble takes one of two ways: a missing
 * field or a wrong type throws from the JSON library and ends the whole read in Parse, while an
 * unsuitable value is reported through Bad and replaced or left out, and reading goes on. The body
 * is read before the windows, door, chimney and balconies, because their limits are worked out
 * from its width, floor count and floor height.
 */
#include "content/buildings/building_descriptor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace content {

namespace {

using Json = nlohmann::json;
using RoofKind = BuildingDescriptor::RoofKind;
using Dirt = BuildingDescriptor::Dirt;

// The ranges a descriptor's values must keep to. They hold every building the generator makes
// with room to spare, and within them the geometry always comes out whole: the door and the
// chimney fit between the building's sides, every floor holds its windows, the mask packs.
constexpr int kMaxDistrict = 12;
constexpr int kMaxBuilding = 6;
constexpr float kMinPtintPercent = 1;  // a threshold of 100 % could never be passed
constexpr float kMaxPtintPercent = 99;
// The narrowest body still leaves room in the ranges that depend on it: at width 1 a door may be
// 0.2 to 0.7 wide, a chimney 0.1 to 0.6 and a balcony 0.3 to 1. Lowering this limit means checking
// those again.
constexpr float kMinSide = 1;  // width and depth
constexpr float kMaxSide = 8;
constexpr int kMaxFloors = 20;
// Must stay above kMinDoorSide and kMinFeature, since the floor height is the upper limit for the
// height of doors and windows.
constexpr float kMinFloorHeight = 0.4f;
constexpr float kMaxFloorHeight = 3;
constexpr float kMinRoofHeight = 0.1f;
constexpr float kMaxRoofHeight = 3;
constexpr float kMaxOverhang = 0.5f;
constexpr float kMinFeature = 0.1f;  // windows, chimneys, antennas: their smallest side
constexpr float kMaxMast = 3;        // chimney and antenna heights
constexpr int kMaxWindowsPerFloor = 8;
constexpr float kMaxWindowWidth = 1.5f;
constexpr float kMinDoorSide = 0.2f;
constexpr float kMaxOffset = 4;  // door and chimney, from the centre
// What the geometry keeps beside the door and the chimney, with both of their sides together.
constexpr float kDoorClearance = 0.3f;
constexpr float kChimneyClearance = 0.4f;
constexpr float kMaxChimneyWidth = 1;
constexpr float kMinBalconyWidth = 0.3f;
constexpr float kMinTarget = -10;
constexpr float kMaxTarget = 60;

// An unknown kind also returns Gable, so `known` is what tells it from a real "gable". The match
// is exact, capitals included.
RoofKind RoofKindFrom(const std::string& kind, bool& known) {
    known = true;
    if (kind == "gable") {
        return RoofKind::Gable;
    }
    if (kind == "hip") {
        return RoofKind::Hip;
    }
    if (kind == "flat") {
        return RoofKind::Flat;
    }
    if (kind == "mansard") {
        return RoofKind::Mansard;
    }
    known = false;
    return RoofKind::Gable;
}

bool IsHexColor(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') {
        return false;
    }
    for (size_t i = 1; i < hex.size(); ++i) {
        // isxdigit is defined for unsigned char values, and a plain char may be negative for bytes
        // above 127, hence the cast.
        if (std::isxdigit(static_cast<unsigned char>(hex[i])) == 0) {
            return false;
        }
    }
    return true;
}

// Reads the fields and checks their values. A field missing or of the wrong kind throws (the
// text is malformed); a value out of range is logged with the file and the field, and the
// descriptor keeps the field's default instead.
class Reader {
public:
    // Both arguments are held by reference and must outlive the reader.
    Reader(BuildingDescriptor& d, const std::string& source) : d_(d), source_(source) {}

    void Read(const Json& json) {
        d_.name = json.at("name").get<std::string>();
        if (d_.name.empty()) {
            Bad("name", "empty", "a name", "\"" + Defaults().name + "\"");
            d_.name = Defaults().name;
        }
        d_.district = Count(json, "district", "district", 1, kMaxDistrict, Defaults().district);
        d_.building = Count(json, "building", "building", 1, kMaxBuilding, Defaults().building);
        d_.ptintPercent = Number(json, "ptintPercent", "ptintPercent", kMinPtintPercent,
                                 kMaxPtintPercent, Defaults().ptintPercent);
        // Has to come before the sections below, which use d_.width, d_.floors and d_.floorHeight
        // as limits; read later, those limits would come from the defaults.
        ReadBody(json.at("body"));
        ReadRoof(json.at("roof"));
        ReadWindows(json.at("windows"));
        ReadDoor(json.at("door"));
        ReadChimney(json.at("chimney"));
        ReadBalconies(json.at("balconies"));
        d_.awning = json.at("awning").get<bool>();
        ReadColors(json.at("colors"));
        ReadGrime(json.at("grime"));
        ReadDirt(json);
        ReadTargets(json);
    }

private:
    // Made once, on the first call. The struct's own initialisers supply the values except the
    // name, which is empty there and would itself be rejected by Read.
    static const BuildingDescriptor& Defaults() {
        static const BuildingDescriptor defaults = [] {
            BuildingDescriptor d;
            d.name = "Building";
            return d;
        }();
        return defaults;
    }

    // Writes the message and nothing more: `fallback` is just text, and the caller has to put the
    // value in place itself.
    void Bad(const std::string& field, const std::string& value, const std::string& expected,
             const std::string& fallback) {
        engine::Log::Error(fmt::format("the building descriptor {}: {} is {}, not {}; using {}",
                                       source_, field, value, expected, fallback));
    }

    static std::string Range(float lo, float hi) { return fmt::format("from {} to {}", lo, hi); }

    // A number in [lo, hi]; nothing, logged with what is used instead, for one outside.
    std::optional<float> NumberIn(const Json& json, const char* key, const std::string& field,
                                  float lo, float hi, const std::string& instead) {
        const Json& value = json.at(key);
        if (!value.is_number()) {
            value.get<float>();  // throws the usual type error
        }
        // Checked as a double, before narrowing, so a huge number such as 1e300 is refused instead
        // of being converted to a float that cannot hold it.
        const double number = value.get<double>();
        // Both ends are allowed. A body width of 9 against 1 to 8 is logged and yields nothing.
        // The negated form would also refuse a NaN.
        if (!(number >= lo && number <= hi)) {
            Bad(field, value.dump(), Range(lo, hi), instead);
            return std::nullopt;
        }
        return static_cast<float>(number);
    }
    float Number(const Json& json, const char* key, const std::string& field, float lo, float hi,
                 float fallback) {
        // The fallback is not checked against lo and hi, so a caller whose limits vary must pass
        // one that fits them.
        return NumberIn(json, key, field, lo, hi, fmt::format("{}", fallback)).value_or(fallback);
    }

    // A whole number in [lo, hi]; nothing, logged with what is used instead, for any other.
    std::optional<int> CountIn(const Json& json, const char* key, const std::string& field, int lo,
                               int hi, const std::string& instead) {
        const Json& value = json.at(key);
        if (!value.is_number()) {
            value.get<int>();  // throws the usual type error
        }
        const double number = value.get<double>();
        // 3 and 3.0 both pass, 2.5 fails the floor comparison. The range is tested first, so the
        // cast to int below cannot overflow.
        if (!(number >= lo && number <= hi) || number != std::floor(number)) {
            Bad(field, value.dump(),
                "a whole number " + Range(static_cast<float>(lo), static_cast<float>(hi)), instead);
            return std::nullopt;
        }
        return static_cast<int>(number);
    }
    int Count(const Json& json, const char* key, const std::string& field, int lo, int hi,
              int fallback) {
        return CountIn(json, key, field, lo, hi, fmt::format("{}", fallback)).value_or(fallback);
    }

    void ReadBody(const Json& body) {
        d_.width = Number(body, "width", "body.width", kMinSide, kMaxSide, Defaults().width);
        d_.depth = Number(body, "depth", "body.depth", kMinSide, kMaxSide, Defaults().depth);
        d_.floors = Count(body, "floors", "body.floors", 1, kMaxFloors, Defaults().floors);
        d_.floorHeight = Number(body, "floorHeight", "body.floorHeight", kMinFloorHeight,
                                kMaxFloorHeight, Defaults().floorHeight);
    }

    // The antenna and crown are read for any roof kind; AddCrownAndAntenna leaves them out unless
    // the roof is flat.
    void ReadRoof(const Json& roof) {
        const std::string kind = roof.at("kind").get<std::string>();
        bool known = false;
        d_.roofKind = RoofKindFrom(kind, known);
        if (!known) {
            Bad("roof.kind", "\"" + kind + "\"", "gable, hip, flat or mansard", "gable");
            d_.roofKind = Defaults().roofKind;
        }
        d_.roofHeight = Number(roof, "height", "roof.height", kMinRoofHeight, kMaxRoofHeight,
                               Defaults().roofHeight);
        d_.roofOverhang =
            Number(roof, "overhang", "roof.overhang", 0, kMaxOverhang, Defaults().roofOverhang);
        // To have no antenna the key is left out: an explicit null is not a number and throws. A
        // value out of range assigns nothing, which also means no antenna.
        if (roof.contains("antenna")) {
            d_.antenna =
                NumberIn(roof, "antenna", "roof.antenna", kMinFeature, kMaxMast, "no antenna");
        }
        if (roof.contains("crown")) {
            const std::string crown = roof.at("crown").get<std::string>();
            using Crown = BuildingDescriptor::Crown;
            if (crown == "setback") {
                d_.crown = Crown::Setback;
            } else if (crown == "corners") {
                d_.crown = Crown::Corners;
            } else if (crown == "stepped") {
                d_.crown = Crown::Stepped;
            } else {
                // d_.crown is not touched here, so it stays at None.
                Bad("roof.crown", "\"" + crown + "\"", "setback, corners or stepped", "no crown");
            }
        }
    }

    // Needs d_.floorHeight from ReadBody. The fallback for the window height is the smaller of the
    // default and half the floor: on a floor 1 high that is min(0.8, 0.5) = 0.5, on a floor 3 high
    // it is 0.8.
    void ReadWindows(const Json& windows) {
        d_.windowsPerFloor = Count(windows, "perFloor", "windows.perFloor", 1, kMaxWindowsPerFloor,
                                   Defaults().windowsPerFloor);
        d_.windowWidth = Number(windows, "width", "windows.width", kMinFeature, kMaxWindowWidth,
                                Defaults().windowWidth);
        // A window is no taller than its floor.
        d_.windowHeight = Number(windows, "height", "windows.height", kMinFeature, d_.floorHeight,
                                 std::min(Defaults().windowHeight, d_.floorHeight * 0.5f));
        d_.shutters = windows.at("shutters").get<bool>();
        d_.windowBoxes = windows.at("boxes").get<bool>();
    }

    void ReadDoor(const Json& door) {
        d_.doorOffset =
            Number(door, "offset", "door.offset", -kMaxOffset, kMaxOffset, Defaults().doorOffset);
        // On a body 1 wide the door may be at most 1 - 0.3 = 0.7, which still admits the default
        // of 0.6.
        d_.doorWidth = Number(door, "width", "door.width", kMinDoorSide, d_.width - kDoorClearance,
                              Defaults().doorWidth);
        // A door may be as tall as its floor. The default height of 1 is cut down to the floor
        // height on lower floors, so the fallback stays within the limit.
        d_.doorHeight = Number(door, "height", "door.height", kMinDoorSide, d_.floorHeight,
                               std::min(Defaults().doorHeight, d_.floorHeight));
    }

    void ReadChimney(const Json& chimney) {
        // The key must be present, and null is how a building says it has no chimney. A bad value
        // inside the object does not remove the chimney, unlike a bad antenna; that field takes
        // its default.
        if (chimney.is_null()) {
            return;
        }
        const BuildingDescriptor::Chimney defaults;
        BuildingDescriptor::Chimney c;
        c.offset =
            Number(chimney, "offset", "chimney.offset", -kMaxOffset, kMaxOffset, defaults.offset);
        // The body's width sets the limit up to 1.4, where 1.4 - 0.4 reaches kMaxChimneyWidth: a
        // body 1 wide allows 0.6, one 3 wide allows 1.
        c.width = Number(chimney, "width", "chimney.width", kMinFeature,
                         std::min(kMaxChimneyWidth, d_.width - kChimneyClearance), defaults.width);
        c.height =
            Number(chimney, "height", "chimney.height", kMinFeature, kMaxMast, defaults.height);
        d_.chimney = c;
    }

    void ReadBalconies(const Json& balconies) {
        // Without this check an object or a plain value would get as far as the index loop below,
        // which needs an array.
        if (!balconies.is_array()) {
            balconies.get<std::vector<Json>>();  // throws the usual type error
        }
        for (size_t i = 0; i < balconies.size(); ++i) {
            const Json& balcony = balconies[i];
            const std::string field = fmt::format("balconies[{}]", i);
            // With one floor the allowed range would run from 2 to 1 and no number could meet it,
            // so the entry is refused with a clearer message. Its fields are not looked at, so a
            // missing one does not throw here.
            if (d_.floors < 2) {
                Bad(field, balcony.dump(), "possible on a building of one floor",
                    "no balcony there");
                continue;
            }
            // A balcony with a bad value is left off. Balconies start on the second floor.
            const auto floor =
                CountIn(balcony, "floor", field + ".floor", 2, d_.floors, "no balcony there");
            // Read even when the floor was bad, so that both faults of one entry reach the log in
            // a single run.
            const auto width = NumberIn(balcony, "width", field + ".width", kMinBalconyWidth,
                                        d_.width, "no balcony there");
            // Entries keep their order in the file, and two on the same floor are both kept.
            if (floor && width) {
                d_.balconies.push_back({*floor, *width});
            }
        }
    }

    glm::vec4 Color(const Json& colors, const char* key) {
        const std::string hex = colors.at(key).get<std::string>();
        // Tested before converting, because ColorFromHex turns bad text into white without a word
        // in the log.
        if (!IsHexColor(hex)) {
            Bad(std::string("colors.") + key, "\"" + hex + "\"", "a colour \"#RRGGBB\"", "white");
            return glm::vec4(1);
        }
        return ColorFromHex(hex);
    }

    void ReadColors(const Json& colors) {
        d_.wallColor = Color(colors, "wall");
        d_.roofColor = Color(colors, "roof");
        d_.trimColor = Color(colors, "trim");
        d_.windowColor = Color(colors, "window");
        d_.doorColor = Color(colors, "door");
        d_.grimeColor = Color(colors, "grime");
    }

    // The weights are checked one by one and need not add up to 1. All six keys must be present.
    void ReadGrime(const Json& grime) {
        const BuildingDescriptor::GrimeMix defaults;
        BuildingDescriptor::GrimeMix& g = d_.grime;
        g.soot = Number(grime, "soot", "grime.soot", 0, 1, defaults.soot);
        g.moss = Number(grime, "moss", "grime.moss", 0, 1, defaults.moss);
        g.mud = Number(grime, "mud", "grime.mud", 0, 1, defaults.mud);
        g.rust = Number(grime, "rust", "grime.rust", 0, 1, defaults.rust);
        g.dust = Number(grime, "dust", "grime.dust", 0, 1, defaults.dust);
        g.litter = Number(grime, "litter", "grime.litter", 0, 1, defaults.litter);
    }

    void ReadDirt(const Json& json) {
        const std::string dirt = json.at("dirt").get<std::string>();
        if (dirt == "flies") {
            d_.dirt = Dirt::Flies;
        } else if (dirt == "dust") {
            d_.dirt = Dirt::Dust;
        } else {
            Bad("dirt", "\"" + dirt + "\"", "flies or dust", "flies");
            d_.dirt = Defaults().dirt;
        }
    }

    void ReadTargets(const Json& json) {
        d_.targetDown =
            Number(json, "targetDown", "targetDown", kMinTarget, kMaxTarget, Defaults().targetDown);
        d_.targetUp =
            Number(json, "targetUp", "targetUp", kMinTarget, kMaxTarget, Defaults().targetUp);
        // Equal targets are refused as well. The test runs on values already replaced: targetDown
        // 5 with targetUp 70 first becomes 5 and 1, then fails here and is logged a second time.
        if (d_.targetUp <= d_.targetDown) {
            Bad("targetUp", fmt::format("{}", d_.targetUp),
                fmt::format("above targetDown {}", d_.targetDown),
                fmt::format("targetDown {} and targetUp {}", Defaults().targetDown,
                            Defaults().targetUp));
            // Both go back together, as one default beside a value from the file could still be
            // out of order. A pair of 20 and 10 ends as 0 and 1.
            d_.targetDown = Defaults().targetDown;
            d_.targetUp = Defaults().targetUp;
        }
    }

    BuildingDescriptor& d_;
    // Used just for the log messages, to say which descriptor is at fault.
    const std::string& source_;
};

}  // namespace

// `error` is written on failure and left as it was on success, so the returned optional is what
// tells the two apart.
std::optional<BuildingDescriptor> BuildingDescriptor::Parse(const std::string& json,
                                                            std::string& error,
                                                            const std::string& source) {
    try {
        BuildingDescriptor d;
        Reader(d, source).Read(Json::parse(json));
        return d;
    } catch (const Json::exception& e) {
        // Json::exception is the base of the library's parse, type and missing-key errors, so one
        // handler covers them all. The half-filled descriptor is dropped with the try block.
        error = e.what();
        return std::nullopt;
    }
}

// Takes the digits in pairs starting at 1, 3 and 5 and scales them to 0 to 1: "#FF8000" gives 255
// / 255 = 1, 128 / 255 = about 0.502, and 0. Alpha keeps the 1 it starts with.
glm::vec4 ColorFromHex(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') {
        return glm::vec4(1);
    }
    glm::vec4 color(1);
    for (int i = 0; i < 3; ++i) {
        const std::string part = hex.substr(1 + 2 * static_cast<size_t>(i), 2);
        char* end = nullptr;
        const long value = std::strtol(part.c_str(), &end, 16);
        // strtol stops at the first character it cannot use, so for "1G" `end` is one character
        // in, not two, and the whole colour becomes white.
        if (end != part.c_str() + 2) {
            return glm::vec4(1);
        }
        color[i] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

}  // namespace content
