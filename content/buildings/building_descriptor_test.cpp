#include "content/buildings/building_descriptor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/buildings/building_geometry.h"
#include "content/buildings/building_templates.h"
#include "content/content.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

// The base class is constructed first, so its engine is there to register the content with. gtest
// makes a fresh fixture for each test, so each one registers anew.
class BuildingDescriptorTest : public engine::testing::EngineTest {
protected:
    BuildingDescriptorTest() { RegisterContent(engine); }

    // With the "buildings/" prefix the path leads to the raw JSON text; without it, the same
    // template path is the key of the ObjectTemplate that the first test looks up.
    static std::string DescriptorPath(int district, int building) {
        return "buildings/" + BuildingTemplatePath(district, building);
    }
    // A missing asset gives empty text instead of a null dereference, which leaves the caller's
    // parse to report it.
    static std::string Text(const std::string& path) {
        const auto text = engine::Assets::Find<engine::TextAsset>(path);
        return text ? text->text : "";
    }
    // Keeps the order of logging and drops entries of other types, so a warning does not fail a
    // test that compares this list.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const engine::LogEntry& entry : logged) {
            if (entry.type == engine::LogType::Error) {
                errors.push_back(entry.message);
            }
        }
        return errors;
    }
};

TEST_F(BuildingDescriptorTest, EveryCommittedDescriptorLoadsWithNoErrorLogged) {
    for (int district = 1; district <= 12; ++district) {
        for (int building = 1; building <= 6; ++building) {
            const std::string path = DescriptorPath(district, building);
            SCOPED_TRACE(path);
            std::string error;
            const auto d = BuildingDescriptor::Parse(Text(path), error, path);
            ASSERT_TRUE(d) << error;
            // The numbers inside the file must agree with its path, which catches a file copied to
            // a new name with its old numbers left in.
            EXPECT_EQ(d->district, district);
            EXPECT_EQ(d->building, building);
            // Through the template's loader as well, which names the file.
            EXPECT_NE(engine::Assets::Find<engine::ObjectTemplate>(
                          BuildingTemplatePath(district, building)),
                      nullptr);
        }
    }
    // Checked after the loop, so it also covers what was logged while the templates loaded.
    // Comparing with an empty list makes a failure print the messages themselves.
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// One bad value at a time in a real descriptor: one error naming the file and the field, the
// field's stand-in in the descriptor, and a building that still builds and can be painted.
TEST_F(BuildingDescriptorTest, BadValueIsLoggedWithFileAndFieldAndTheBuildingStillStands) {
    using D = BuildingDescriptor;
    // The pointer and the logged field can differ in depth: the balcony cases replace the whole
    // array at /balconies, while the log is expected to name balconies[0].floor or
    // balconies[0].width.
    struct Case {
        const char* pointer;  // the field, as a JSON pointer
        nlohmann::json value;
        const char* field;  // as the log names it
        // Many of these capture the default descriptor by reference, so it must be declared before
        // the table and outlive it.
        std::function<bool(const D&)> standIn;
    };
    // Comparing with a default descriptor instead of literals means that a changed default needs
    // no change in the cases that use it.
    const D defaults;
    // Some expectations go beyond a field's default. 2.5 floors gives 1, not a rounded 2; a bad
    // antenna or balcony is dropped; the window's and door's heights are only held to a bound; a
    // bad targetUp must leave targetDown at 0 as well.
    const Case cases[] = {
        {"/body/width", -1, "body.width", [&](const D& d) { return d.width == defaults.width; }},
        {"/body/width", 0, "body.width", [&](const D& d) { return d.width == defaults.width; }},
        {"/body/depth", 1e30, "body.depth", [&](const D& d) { return d.depth == defaults.depth; }},
        {"/body/floors", 0, "body.floors", [](const D& d) { return d.floors == 1; }},
        {"/body/floors", 2.5, "body.floors", [](const D& d) { return d.floors == 1; }},
        {"/body/floors", 100000, "body.floors", [](const D& d) { return d.floors == 1; }},
        {"/body/floorHeight", -0.5, "body.floorHeight",
         [&](const D& d) { return d.floorHeight == defaults.floorHeight; }},
        {"/roof/kind", "dome", "roof.kind",
         [](const D& d) { return d.roofKind == D::RoofKind::Gable; }},
        {"/roof/height", 0, "roof.height",
         [&](const D& d) { return d.roofHeight == defaults.roofHeight; }},
        {"/roof/overhang", -0.2, "roof.overhang",
         [&](const D& d) { return d.roofOverhang == defaults.roofOverhang; }},
        {"/roof/antenna", -3, "roof.antenna", [](const D& d) { return !d.antenna; }},
        {"/roof/crown", "dome", "roof.crown", [](const D& d) { return d.crown == D::Crown::None; }},
        {"/windows/perFloor", 0, "windows.perFloor",
         [&](const D& d) { return d.windowsPerFloor == defaults.windowsPerFloor; }},
        {"/windows/perFloor", 1000, "windows.perFloor",
         [&](const D& d) { return d.windowsPerFloor == defaults.windowsPerFloor; }},
        {"/windows/width", 0, "windows.width",
         [&](const D& d) { return d.windowWidth == defaults.windowWidth; }},
        {"/windows/height", 5, "windows.height",
         [&](const D& d) { return d.windowHeight <= d.floorHeight; }},
        {"/door/width", 3.5, "door.width",
         [&](const D& d) { return d.doorWidth == defaults.doorWidth; }},
        {"/door/height", -1, "door.height", [&](const D& d) { return d.doorHeight > 0; }},
        {"/door/offset", 1e9, "door.offset",
         [&](const D& d) { return d.doorOffset == defaults.doorOffset; }},
        {"/chimney/width", 3.4, "chimney.width",
         [](const D& d) { return d.chimney && d.chimney->width == D::Chimney{}.width; }},
        {"/chimney/height", -1, "chimney.height",
         [](const D& d) { return d.chimney && d.chimney->height == D::Chimney{}.height; }},
        // A balcony on a one-floor building, above the top floor, or of no width.
        {"/balconies", nlohmann::json::parse(R"([{"floor": 2, "width": 1}])"), "balconies[0]",
         [](const D& d) { return d.balconies.empty(); }},
        {"/balconies", nlohmann::json::parse(R"([{"floor": 4, "width": 1}])"), "balconies[0].floor",
         [](const D& d) { return d.balconies.empty(); }},
        {"/balconies", nlohmann::json::parse(R"([{"floor": 2, "width": -2}])"),
         "balconies[0].width", [](const D& d) { return d.balconies.empty(); }},
        {"/colors/wall", "#GG0000", "colors.wall",
         [](const D& d) { return d.wallColor == glm::vec4(1); }},
        {"/colors/roof", "red", "colors.roof",
         [](const D& d) { return d.roofColor == glm::vec4(1); }},
        {"/grime/soot", 1.5, "grime.soot",
         [](const D& d) { return d.grime.soot == D::GrimeMix{}.soot; }},
        {"/grime/moss", -0.1, "grime.moss",
         [](const D& d) { return d.grime.moss == D::GrimeMix{}.moss; }},
        {"/grime/litter", 2, "grime.litter",
         [](const D& d) { return d.grime.litter == D::GrimeMix{}.litter; }},
        {"/dirt", "mud", "dirt", [](const D& d) { return d.dirt == D::Dirt::Flies; }},
        {"/ptintPercent", 100, "ptintPercent",
         [&](const D& d) { return d.ptintPercent == defaults.ptintPercent; }},
        {"/ptintPercent", -5, "ptintPercent",
         [&](const D& d) { return d.ptintPercent == defaults.ptintPercent; }},
        {"/targetUp", -2, "targetUp",
         [&](const D& d) { return d.targetUp == defaults.targetUp && d.targetDown == 0; }},
        {"/district", 13, "district", [](const D& d) { return d.district == 1; }},
        {"/name", "", "name", [](const D& d) { return !d.name.empty(); }},
    };
    // A one-floor cottage with a chimney (Bld_A_01); the antenna's case makes its roof flat.
    const std::string path = DescriptorPath(1, 1);
    // Parsed once and copied for each case, so no case sees the damage done by another.
    nlohmann::json cottage = nlohmann::json::parse(Text(path));
    // The case with a balcony on floor 2 is an error only while the cottage has one floor, and the
    // chimney cases change one field of an object that must already be there.
    ASSERT_EQ(cottage["body"]["floors"], 1);
    ASSERT_FALSE(cottage["chimney"].is_null());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.value.dump());
        nlohmann::json json = cottage;
        if (std::string(c.pointer) == "/roof/antenna") {
            json["roof"]["kind"] = "flat";
        }
        // The dot at the end leaves out the plain "balconies[0]" case, which needs the single
        // floor. With three floors, floor 4 is still too high, and floor 2 is valid, so that only
        // the width of -2 is wrong.
        if (std::string(c.field).starts_with("balconies[0].")) {
            json["body"]["floors"] = 3;  // so that its floor is one
        }
        json[nlohmann::json::json_pointer(c.pointer)] = c.value;
        // Emptied for each case, so that the count below belongs to this case alone.
        logged.clear();
        std::string error;
        const auto d = BuildingDescriptor::Parse(json.dump(), error, path);
        ASSERT_TRUE(d) << error;
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        // The closing " is " pins the whole field name, so "balconies[0]" does not match a message
        // about "balconies[0].floor".
        EXPECT_NE(errors[0].find(path + ": " + c.field + " is "), std::string::npos) << errors[0];
        EXPECT_TRUE(c.standIn(*d));

        const BuildingGeometry g = BuildBuildingGeometry(*d);
        EXPECT_GT(g.mesh.triangleCount(), 0);
        EXPECT_TRUE(std::isfinite(g.uvPerUnit));
        // 1000 texels are about 0.4 % of the default mask of 512 by 512, a low bar that an empty
        // or nearly empty mask still fails.
        EXPECT_GT(g.coverage.Count(), 1000);
        for (const glm::vec3& p : g.mesh.positions) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
    }
}

// The late towers differ in outline: neighbours have different crowns, and each crown rises
// above the flat roof it stands on.
TEST_F(BuildingDescriptorTest, LateTowersWearDifferentCrownsAboveTheirRoofs) {
    for (int district = 10; district <= 12; ++district) {
        // Starts again in each district, so building 1 is not compared with building 6 of the
        // district before.
        BuildingDescriptor::Crown previous = BuildingDescriptor::Crown::None;
        for (int building = 1; building <= 6; ++building) {
            SCOPED_TRACE(std::to_string(district) + "_" + std::to_string(building));
            std::string error;
            const auto d = BuildingDescriptor::Parse(Text(DescriptorPath(district, building)),
                                                     error, DescriptorPath(district, building));
            ASSERT_TRUE(d) << error;
            ASSERT_EQ(d->roofKind, BuildingDescriptor::RoofKind::Flat);
            EXPECT_NE(d->crown, BuildingDescriptor::Crown::None);
            EXPECT_NE(d->crown, previous);
            previous = d->crown;
            // Both copies lose their antenna, which could otherwise be the highest point of each
            // and hide the height of the crown.
            BuildingDescriptor plain = *d;
            plain.crown = BuildingDescriptor::Crown::None;
            plain.antenna.reset();
            BuildingDescriptor crowned = *d;
            crowned.antenna.reset();
            const auto top = [](const BuildingGeometry& g) {
                float y = -1e9f;
                for (const glm::vec3& p : g.mesh.positions) {
                    y = std::max(y, p.y);
                }
                return y;
            };
            const BuildingGeometry withCrown = BuildBuildingGeometry(crowned);
            // The crown must add more than 0.3 world units: over a plain top at 9.0 it has to pass
            // 9.3.
            EXPECT_GT(top(withCrown), top(BuildBuildingGeometry(plain)) + 0.3f);
            EXPECT_GT(withCrown.coverage.Count(), 1000);
        }
    }
}

// Each district wears its own dirt: the old centre the sootiest, the riverside the mossiest,
// the works the rustiest, the towers the dustiest, and no two districts the same mix.
TEST_F(BuildingDescriptorTest, DistrictsMixTheirGrimeDifferently) {
    using Mix = BuildingDescriptor::GrimeMix;
    std::vector<Mix> means(12);
    for (int district = 1; district <= 12; ++district) {
        Mix& mean = means[static_cast<size_t>(district - 1)];
        mean = {0, 0, 0, 0, 0, 0};
        for (int building = 1; building <= 6; ++building) {
            std::string error;
            const auto d = BuildingDescriptor::Parse(Text(DescriptorPath(district, building)),
                                                     error, DescriptorPath(district, building));
            ASSERT_TRUE(d) << error;
            for (float Mix::*kind :
                 {&Mix::soot, &Mix::moss, &Mix::mud, &Mix::rust, &Mix::dust, &Mix::litter}) {
                // Adding a sixth of each of the six buildings gives the mean directly: six times
                // 0.3 adds 0.05 each time and ends at 0.3.
                mean.*kind += d->grime.*kind / 6;
            }
        }
    }
    // Gives a district number, not an index: a maximum at index 3 returns 4. On a tie max_element
    // keeps the first, so the lower district wins.
    const auto most = [&](float Mix::*kind) {
        return 1 +
               std::max_element(means.begin(), means.end(),
                                [&](const Mix& a, const Mix& b) { return a.*kind < b.*kind; }) -
               means.begin();
    };
    // Mud and litter have no expected leader; they count only in the distances below.
    EXPECT_EQ(most(&Mix::soot), 4);
    EXPECT_EQ(most(&Mix::moss), 3);
    EXPECT_EQ(most(&Mix::rust), 7);
    EXPECT_EQ(most(&Mix::dust), 11);
    for (size_t a = 0; a < means.size(); ++a) {
        for (size_t b = a + 1; b < means.size(); ++b) {
            // The distance between two districts is the sum of the differences over the six kinds.
            // Means 0.2 apart in soot and 0.15 apart in moss give 0.35, which is enough even if
            // the rest agree.
            const float apart =
                std::abs(means[a].soot - means[b].soot) + std::abs(means[a].moss - means[b].moss) +
                std::abs(means[a].mud - means[b].mud) + std::abs(means[a].rust - means[b].rust) +
                std::abs(means[a].dust - means[b].dust) +
                std::abs(means[a].litter - means[b].litter);
            EXPECT_GT(apart, 0.3f) << "districts " << a + 1 << " and " << b + 1;
        }
    }
}

TEST_F(BuildingDescriptorTest, MalformedTextOrAFieldOfTheWrongKindGivesNoDescriptor) {
    nlohmann::json json = nlohmann::json::parse(Text(DescriptorPath(1, 1)));
    // Each lambda runs at once on its own copy of the valid file, so each text after the first has
    // a single fault.
    const std::string cases[] = {
        "{ not json",
        [&] {
            auto j = json;
            j["body"].erase("width");
            return j.dump();
        }(),
        [&] {
            auto j = json;
            j["body"]["floors"] = "two";
            return j.dump();
        }(),
        [&] {
            auto j = json;
            j["balconies"] = 3;
            return j.dump();
        }(),
        [&] {
            auto j = json;
            // A mix without rust is refused, not completed from the defaults, unlike an amount out
            // of range.
            j["grime"].erase("rust");
            return j.dump();
        }(),
        [&] {
            auto j = json;
            j["grime"]["moss"] = "lots";
            return j.dump();
        }(),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        std::string error;
        EXPECT_FALSE(BuildingDescriptor::Parse(text, error, "x"));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace content
