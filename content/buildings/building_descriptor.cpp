#include "content/buildings/building_descriptor.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace content {

namespace {

BuildingDescriptor::RoofKind RoofKindFrom(const std::string& kind) {
    using Kind = BuildingDescriptor::RoofKind;
    if (kind == "hip") {
        return Kind::Hip;
    }
    if (kind == "flat") {
        return Kind::Flat;
    }
    if (kind == "mansard") {
        return Kind::Mansard;
    }
    return Kind::Gable;
}

void Read(const nlohmann::json& json, BuildingDescriptor& d) {
    d.name = json.at("name").get<std::string>();
    d.district = json.at("district").get<int>();
    d.building = json.at("building").get<int>();
    d.ptintPercent = json.at("ptintPercent").get<float>();

    const auto& body = json.at("body");
    d.width = body.at("width").get<float>();
    d.depth = body.at("depth").get<float>();
    d.floors = body.at("floors").get<int>();
    d.floorHeight = body.at("floorHeight").get<float>();

    const auto& roof = json.at("roof");
    d.roofKind = RoofKindFrom(roof.at("kind").get<std::string>());
    d.roofHeight = roof.at("height").get<float>();
    d.roofOverhang = roof.at("overhang").get<float>();
    if (roof.contains("antenna")) {
        d.antenna = roof.at("antenna").get<float>();
    }

    const auto& windows = json.at("windows");
    d.windowsPerFloor = windows.at("perFloor").get<int>();
    d.windowWidth = windows.at("width").get<float>();
    d.windowHeight = windows.at("height").get<float>();
    d.shutters = windows.at("shutters").get<bool>();
    d.windowBoxes = windows.at("boxes").get<bool>();

    const auto& door = json.at("door");
    d.doorOffset = door.at("offset").get<float>();
    d.doorWidth = door.at("width").get<float>();
    d.doorHeight = door.at("height").get<float>();

    if (const auto& chimney = json.at("chimney"); !chimney.is_null()) {
        d.chimney = BuildingDescriptor::Chimney{chimney.at("offset").get<float>(),
                                                chimney.at("width").get<float>(),
                                                chimney.at("height").get<float>()};
    }
    for (const auto& balcony : json.at("balconies")) {
        d.balconies.push_back({balcony.at("floor").get<int>(), balcony.at("width").get<float>()});
    }
    d.awning = json.at("awning").get<bool>();

    const auto& colors = json.at("colors");
    d.wallColor = ColorFromHex(colors.at("wall").get<std::string>());
    d.roofColor = ColorFromHex(colors.at("roof").get<std::string>());
    d.trimColor = ColorFromHex(colors.at("trim").get<std::string>());
    d.windowColor = ColorFromHex(colors.at("window").get<std::string>());
    d.doorColor = ColorFromHex(colors.at("door").get<std::string>());
    d.grimeColor = ColorFromHex(colors.at("grime").get<std::string>());

    d.dirt = json.at("dirt").get<std::string>() == "dust" ? BuildingDescriptor::Dirt::Dust
                                                          : BuildingDescriptor::Dirt::Flies;
    d.targetDown = json.at("targetDown").get<float>();
    d.targetUp = json.at("targetUp").get<float>();
}

}  // namespace

std::optional<BuildingDescriptor> BuildingDescriptor::Parse(const std::string& json,
                                                            std::string& error) {
    try {
        BuildingDescriptor d;
        Read(nlohmann::json::parse(json), d);
        return d;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

glm::vec4 ColorFromHex(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') {
        return glm::vec4(1);
    }
    glm::vec4 color(1);
    for (int i = 0; i < 3; ++i) {
        const std::string part = hex.substr(1 + 2 * static_cast<size_t>(i), 2);
        char* end = nullptr;
        const long value = std::strtol(part.c_str(), &end, 16);
        if (end != part.c_str() + 2) {
            return glm::vec4(1);
        }
        color[i] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

}  // namespace content
