// Writes the 72 building descriptors, assets/buildings/Room_{A..L}/Bld_{A..L}_{01..06}.json.
// Deterministic: the same program writes the same files byte for byte, so the output is
// committed and a test checks that it is up to date.
//
//   generate_buildings OUTPUT_FOLDER
//
// Districts grow from one-floor cottages in A to slender towers in L; within a district each
// building differs from its neighbours in colours, roof, width and details.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kDistricts = 12;
constexpr int kBuildingsPerDistrict = 6;
constexpr double kTargetDown = -0.85;

// Draws from the standard's fully specified engine only, mapped by hand, so the numbers are the
// same with every library.
class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}
    double Unit() { return static_cast<double>(engine_()) / 4294967296.0; }
    double Between(double a, double b) { return a + (b - a) * Unit(); }
    int Pick(int count) { return static_cast<int>(Unit() * count) % count; }
    bool Chance(double p) { return Unit() < p; }

private:
    std::mt19937 engine_;
};

double Round(double v) {
    return std::round(v * 100.0) / 100.0;
}

struct District {
    const char* style;
    int minFloors;
    int maxFloors;
    double bodyHeight;  // world units of the walls, roughly
    double minWidth;
    double maxWidth;
};

// A cottage is short and wide, a tower tall and slender; floors get lower as they multiply, so
// every building fits the phone's portrait view and the nozzle's reach.
constexpr std::array<District, kDistricts> kDistrictsTable{{
    {"cottage", 1, 1, 1.7, 3.0, 3.6},
    {"farmhouse", 1, 2, 2.2, 3.0, 3.6},
    {"house", 2, 2, 2.8, 2.8, 3.4},
    {"townhouse", 2, 3, 3.3, 2.4, 3.0},
    {"villa", 3, 3, 3.7, 3.0, 3.6},
    {"shophouse", 3, 4, 4.1, 2.8, 3.4},
    {"walkup", 4, 5, 4.6, 2.8, 3.4},
    {"apartment", 5, 6, 5.1, 2.8, 3.2},
    {"midrise", 6, 8, 5.6, 2.6, 3.0},
    {"highrise", 8, 10, 6.1, 2.4, 2.8},
    {"tower", 10, 12, 6.6, 2.2, 2.6},
    {"skyscraper", 12, 15, 7.2, 2.0, 2.4},
}};

constexpr std::array<const char*, 12> kWallColors{"#F6D7A7", "#F4B6A6", "#BFE3C0", "#A9D6E5",
                                                  "#F9E79F", "#D7BDE2", "#F5CBA7", "#AED6F1",
                                                  "#FADBD8", "#D5F5E3", "#FCF3CF", "#E8DAEF"};
constexpr std::array<const char*, 8> kRoofColors{"#C0392B", "#A04000", "#6E2C00", "#2E4053",
                                                 "#7B241C", "#1F618D", "#117864", "#5D6D7E"};
constexpr std::array<const char*, 6> kTrimColors{"#FFFFFF", "#FDFEFE", "#F8F9F9",
                                                 "#FBEEE6", "#EAF2F8", "#FEF9E7"};
constexpr std::array<const char*, 6> kDoorColors{"#7E5109", "#1A5276", "#922B21",
                                                 "#196F3D", "#4A235A", "#283747"};
// Grime that reads as dirty on every wall colour, a tint of its own in each district, so that
// the districts tell apart even from afar: the lanes' mud brown, the riverside and the docks
// green, the old centre and the industrial quarter sooty grey, the works rust, the towers' dust
// pale.
constexpr std::array<const char*, kDistricts> kGrimeColors{
    "#5E4832", "#73583A", "#55603A", "#4A4640", "#7A5A30", "#4E4E58",
    "#7A4228", "#7A6A48", "#4A5A48", "#3F3A36", "#7A7466", "#56647E"};

// How each district wears its dirt: soot, moss, mud, rust, dust, litter (droppings and leaves).
// Villages muddy and mossy, the old centre sooty with pigeons, the riverside mossy, the
// industrial districts rusty, the towers dusty with birds on their ledges.
struct GrimeMix {
    double soot;
    double moss;
    double mud;
    double rust;
    double dust;
    double litter;
};
constexpr std::array<GrimeMix, kDistricts> kGrimeMixes{{
    {0.25, 0.55, 0.85, 0.05, 0.2, 0.55},  // cottages: the village lane
    {0.2, 0.45, 0.95, 0.3, 0.35, 0.45},   // farmhouses: mud from the fields
    {0.15, 0.95, 0.35, 0.1, 0.15, 0.5},   // houses: the riverside
    {0.95, 0.2, 0.2, 0.15, 0.25, 0.35},   // townhouses: the old centre
    {0.45, 0.5, 0.15, 0.1, 0.25, 0.8},    // villas: gardens, leaves
    {0.75, 0.1, 0.5, 0.35, 0.5, 0.3},     // shophouses: the high street
    {0.5, 0.05, 0.3, 0.95, 0.35, 0.2},    // walkups: the works
    {0.3, 0.15, 0.2, 0.8, 0.6, 0.3},      // apartments: by the yards
    {0.2, 0.85, 0.2, 0.45, 0.35, 0.3},    // midrises: the docks
    {0.65, 0.05, 0.1, 0.85, 0.45, 0.4},   // highrises: the industrial quarter
    {0.35, 0.1, 0.05, 0.4, 0.9, 0.5},     // towers: dust of the city
    {0.25, 0.3, 0.05, 0.55, 0.85, 0.65},  // skyscrapers: birds on every ledge
}};

// The towers of districts 10 to 12 each have a face of their own, so that no two of a district
// (nor of the three) look alike on the map: colours, where they stand in their district's width,
// the rhythm of their windows (how many a floor, how wide in their bay, how tall in their floor)
// and a pattern of balconies (every so many floors, over a share of the width; 0 for none).
struct TowerLook {
    const char* wall;
    const char* trim;
    const char* roof;
    const char* door;
    double widthShare;
    int windowsPerFloor;
    double windowWidthShare;
    double windowHeightShare;
    int balconyEvery;
    double balconyShare;
};
constexpr int kFirstTowerDistrict = 10;
constexpr std::array<TowerLook, 18> kTowerLooks{{
    // highrises
    {"#8FA9C9", "#F4F6F8", "#34495E", "#1B2631", 0.2, 3, 0.7, 0.6, 3, 0.8},     // slate blue
    {"#D98A6C", "#FBEEE6", "#6E2C00", "#4A235A", 0.9, 5, 0.45, 0.5, 0, 0},      // terracotta
    {"#8CC47A", "#2C3E50", "#1E5631", "#7B241C", 0.5, 4, 0.8, 0.35, 2, 0.35},   // green, ribbons
    {"#F5CBA7", "#FFFFFF", "#117864", "#7E5109", 0.7, 4, 0.55, 0.55, 6, 0.45},  // peach
    {"#B9A7D6", "#FDFEFE", "#4A235A", "#1A5276", 0.0, 2, 0.55, 0.65, 4, 0.9},   // lavender
    {"#E3D3A8", "#5D4037", "#7B241C", "#196F3D", 1.0, 5, 0.6, 0.45, 3, 0.3},    // sand
    // towers
    {"#7FBFBF", "#FDFEFE", "#0E4D4D", "#922B21", 0.3, 4, 0.5, 0.6, 0, 0},      // teal
    {"#C7675A", "#F8F9F9", "#641E16", "#283747", 0.8, 3, 0.6, 0.5, 2, 0.6},    // brick red
    {"#F2DC7E", "#3E4A59", "#7E5109", "#1A5276", 0.1, 5, 0.7, 0.4, 4, 0.95},   // butter
    {"#A7B1BA", "#17202A", "#212F3D", "#B03A2E", 1.0, 4, 0.85, 0.3, 0, 0},     // steel, ribbons
    {"#9EE0C2", "#FFFFFF", "#1D8348", "#4A235A", 0.45, 2, 0.5, 0.6, 3, 0.5},   // mint
    {"#E7A1B0", "#FDFEFE", "#78281F", "#1B4F72", 0.65, 3, 0.4, 0.65, 5, 0.7},  // rose
    // skyscrapers
    {"#3F5A88", "#F7DC6F", "#1B2631", "#F4D03F", 0.6, 4, 0.75, 0.55, 0, 0},    // navy and gold
    {"#D9A441", "#FEF9E7", "#6E2C00", "#154360", 0.2, 3, 0.5, 0.5, 3, 0.85},   // ochre
    {"#EDEDE6", "#2E4053", "#5D6D7E", "#922B21", 0.9, 5, 0.55, 0.6, 2, 0.4},   // white stone
    {"#6F7378", "#F5B041", "#17202A", "#F5B041", 0.0, 3, 0.85, 0.35, 0, 0},    // charcoal, ribbons
    {"#C98B5B", "#FBFCFC", "#4D2C19", "#0B5345", 0.75, 2, 0.6, 0.7, 4, 0.6},   // copper
    {"#BFE3F2", "#1F618D", "#1F618D", "#1F618D", 0.4, 4, 0.45, 0.5, 3, 0.95},  // ice blue
}};

const TowerLook* LookOfTower(int district, int building) {
    if (district < kFirstTowerDistrict) {
        return nullptr;
    }
    return &kTowerLooks[static_cast<size_t>(
        (district - kFirstTowerDistrict) * kBuildingsPerDistrict + building - 1)];
}

std::string Letter(int district) {
    return std::string(1, static_cast<char>('A' + district - 1));
}

Json Roof(int district, int building, double width, Dice& dice) {
    Json roof;
    const char* kind = nullptr;
    if (district <= 3) {
        kind = (building % 3 == 0) ? "hip" : "gable";
    } else if (district <= 6) {
        static constexpr const char* kinds[] = {"gable", "flat", "hip", "gable", "flat", "mansard"};
        kind = kinds[(building + district) % 6];
    } else {
        kind = (building % 3 == 1 && district <= 9) ? "mansard" : "flat";
    }
    roof["kind"] = kind;
    const std::string k = kind;
    roof["height"] = Round(k == "flat" ? 0.15 : width * dice.Between(0.28, 0.4));
    roof["overhang"] = Round(k == "flat" ? 0.05 : dice.Between(0.12, 0.22));
    if (k == "flat" && district >= 10) {
        roof["antenna"] = Round(dice.Between(0.6, 1.2));
        // The towers differ in outline, not only in colour: each neighbour gets another crown.
        static constexpr const char* crowns[] = {"setback", "corners", "stepped"};
        roof["crown"] = crowns[(building + district) % 3];
    }
    return roof;
}

Json Describe(int district, int building) {
    Dice dice(static_cast<uint32_t>(district * 1000 + building * 17));
    const District& d = kDistrictsTable[static_cast<size_t>(district - 1)];
    const int floors = d.minFloors + dice.Pick(d.maxFloors - d.minFloors + 1);
    const double floorHeight = std::min(1.75, d.bodyHeight / floors * dice.Between(0.95, 1.05));
    const TowerLook* tower = LookOfTower(district, building);
    double width = dice.Between(d.minWidth, d.maxWidth);
    if (tower) {
        width = d.minWidth + (d.maxWidth - d.minWidth) * tower->widthShare;
    }
    const double depth = width * dice.Between(0.7, 0.9);

    Json out;
    out["name"] = fmt::format("Bld_{}_{:02}", Letter(district), building);
    out["district"] = district;
    out["building"] = building;
    out["style"] = d.style;
    // Later districts ask for a cleaner wash; the spread keeps neighbours apart.
    const double threshold =
        60.0 + (district - 1) * 1.6 + (building - 1) * 0.6 + dice.Between(-1, 1);
    out["ptintPercent"] = Round(std::clamp(threshold, 60.0, 85.0));
    out["body"] = {{"width", Round(width)},
                   {"depth", Round(depth)},
                   {"floors", floors},
                   {"floorHeight", Round(floorHeight)}};
    Json roof = Roof(district, building, width, dice);
    const double roofHeight = roof["height"].get<double>();
    out["roof"] = roof;

    const int windowsPerFloor =
        tower ? tower->windowsPerFloor
              : std::max(2, static_cast<int>(width / (floors > 6 ? 0.55 : 0.8)));
    const double windowWidthShare = tower ? tower->windowWidthShare : 0.55;
    double windowHeightShare = dice.Between(0.45, 0.6);
    if (tower) {
        windowHeightShare = tower->windowHeightShare;
    }
    out["windows"] = {{"perFloor", windowsPerFloor},
                      {"width", Round(std::min(0.55, width / windowsPerFloor * windowWidthShare))},
                      {"height", Round(floorHeight * windowHeightShare)},
                      {"shutters", district <= 5 && building % 2 == 1},
                      {"boxes", district <= 4 && building % 2 == 0}};
    out["door"] = {{"offset", Round(floors == 1 ? dice.Between(-0.4, 0.4) : 0.0)},
                   {"width", Round(std::min(0.7, width * 0.22))},
                   {"height", Round(std::min(floorHeight * 0.8, 1.05))}};
    if (district <= 5 && roof["kind"] != "flat") {
        out["chimney"] = {{"offset", Round(width * (building % 2 == 0 ? -0.28 : 0.28))},
                          {"width", 0.3},
                          {"height", Round(roofHeight * 0.9)}};
    } else {
        out["chimney"] = nullptr;
    }
    Json balconies = Json::array();
    if (tower) {
        for (int floor = 2; tower->balconyEvery > 0 && floor <= floors;
             floor += tower->balconyEvery) {
            balconies.push_back({{"floor", floor}, {"width", Round(width * tower->balconyShare)}});
        }
    } else if (floors >= 2 && district >= 4 && district <= 11) {
        for (int floor = 2; floor <= floors; floor += (floors > 6 ? 3 : 2)) {
            if ((floor + building) % 2 == 0) {
                balconies.push_back({{"floor", floor}, {"width", Round(width * 0.45)}});
            }
        }
    }
    out["balconies"] = balconies;
    out["awning"] = d.style == std::string("shophouse") || (district >= 7 && building % 3 == 0);

    out["colors"] = {
        {"wall", tower ? tower->wall
                       : kWallColors[static_cast<size_t>((district * 5 + building * 7) % 12)]},
        {"roof",
         tower ? tower->roof : kRoofColors[static_cast<size_t>((district + building * 3) % 8)]},
        {"trim", tower ? tower->trim : kTrimColors[static_cast<size_t>((district + building) % 6)]},
        {"window", "#9FD3F0"},
        {"door",
         tower ? tower->door : kDoorColors[static_cast<size_t>((district * 2 + building) % 6)]},
        {"grime", kGrimeColors[static_cast<size_t>(district - 1)]},
    };
    // Each building a little off its district's mix. Drawn last, after every other figure.
    const GrimeMix& mix = kGrimeMixes[static_cast<size_t>(district - 1)];
    const auto vary = [&](double v) {
        return Round(std::clamp(v + dice.Between(-0.12, 0.12), 0.0, 1.0));
    };
    out["grime"] = {{"soot", vary(mix.soot)}, {"moss", vary(mix.moss)},
                    {"mud", vary(mix.mud)},   {"rust", vary(mix.rust)},
                    {"dust", vary(mix.dust)}, {"litter", vary(mix.litter)}};
    out["dirt"] = district <= 6 ? "flies" : "dust";
    // The nozzle's reach. It rides at least a unit above the bottom mark and shoots level up to
    // the top mark, so the bottom mark sits below the base for the jets to reach the foot of
    // the wall, and the top mark at the top of what faces the nozzle: the ridge, the top of a
    // mansard's steep slope or a flat roof's edge. Above it the nozzle aims down at the mark.
    out["targetDown"] = kTargetDown;
    // From the rounded figures the building is made of.
    out["targetUp"] = Round(Round(floorHeight) * floors + roofHeight);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: generate_buildings OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (int district = 1; district <= kDistricts; ++district) {
        const std::filesystem::path folder = root / ("Room_" + Letter(district));
        std::filesystem::create_directories(folder);
        for (int building = 1; building <= kBuildingsPerDistrict; ++building) {
            const Json descriptor = Describe(district, building);
            std::ofstream out(folder / (descriptor["name"].get<std::string>() + ".json"));
            out << descriptor.dump(2) << "\n";
            if (!out) {
                std::cerr << "generate_buildings: cannot write into " << folder << "\n";
                return 1;
            }
        }
    }
    return 0;
}
