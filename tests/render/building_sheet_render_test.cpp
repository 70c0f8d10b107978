// Every building on one sheet, all at one scale: the 72 dirty ones tell their districts apart by
// their dirt and each other by their faces; and the towers of districts 10 to 12 washed, each its
// own. The sheets are left beside the tests (dirty_buildings.png, clean_towers.png) to look at.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/buildings/building_templates.h"
#include "content/content.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "packages/paint/paintable_surface.h"
#include "render_fixture.h"

namespace render_test {
namespace {

// What is compared and kept of each frame: its middle, where the buildings stand, in full; the
// sheet shows it at half size.
constexpr int kCropLeft = 60;
constexpr int kCropWidth = 200;
constexpr int kCropHeight = 480;  // the fixture's frame
constexpr int kShrink = 2;
constexpr int kCellWidth = kCropWidth / kShrink;
constexpr int kCellHeight = kCropHeight / kShrink;

struct Cell {
    std::vector<glm::u8vec3> pixels;  // kCropWidth x kCropHeight, rows from the bottom
    std::vector<bool> building;       // which pixels show the building (not the sky or shadow)
    glm::vec3 mean{0};                // over the building's own pixels
};

class BuildingSheetRenderTest : public RenderFixture {
protected:
    BuildingSheetRenderTest() { content::RegisterContent(engine_); }

    // One camera and one sun for every building: the tallest tower fills the frame's height.
    void SetUpStage() {
        engine::Camera* camera = MakeCamera();
        camera->transform()->SetPosition({0, 4.6f, -24});
        camera->transform()->LookAt({0, 4.6f, 0});
        camera->fieldOfView = 28;
        LightAsTheGame();
    }

    // Building `district`_`building` as it stands on the platform, dirty or washed.
    Cell Picture(int district, int building, bool washed) {
        const auto found = engine::Assets::Find<engine::ObjectTemplate>(
            content::BuildingTemplatePath(district, building));
        EXPECT_NE(found, nullptr);
        if (!found) {
            return {};
        }
        engine::GameObject* object = engine::Instantiate(*found);
        // Only the look: no cleaning, no flies or dust about it.
        object->GetComponent<game::BuildingModel>()->SetEnabled(false);
        object->GetComponent<game::BuildingControl>()->SetEnabled(false);
        if (washed) {
            object->GetComponent<paint::PaintableSurface>()->Fill(paint::Channel::Green, 255);
            object->GetComponent<engine::MeshRenderer>()->material().SetFloat("_CleartxtrFiller",
                                                                              1);
        }
        Frame();
        const engine::Image image = Capture();
        engine::Destroy(object);
        Cell cell;
        cell.pixels.resize(static_cast<size_t>(kCropWidth) * kCropHeight);
        cell.building.resize(cell.pixels.size());
        glm::vec3 sum(0);
        int count = 0;
        for (int y = 0; y < kCropHeight; ++y) {
            for (int x = 0; x < kCropWidth; ++x) {
                const glm::ivec3 c(Pixel(image, kCropLeft + x, y));
                const size_t at = static_cast<size_t>(y) * kCropWidth + x;
                cell.pixels[at] = glm::u8vec3(c);
                cell.building[at] = c.r + c.g + c.b > 40;  // the shadow on black is darker
                if (cell.building[at]) {
                    sum += glm::vec3(c);
                    ++count;
                }
            }
        }
        cell.mean = count > 0 ? sum / static_cast<float>(count) : glm::vec3(0);
        return cell;
    }

    // The cells in rows of six, written as a PNG beside the tests.
    static void WriteSheet(const std::string& path, const std::vector<Cell>& cells) {
        engine::Image sheet;
        sheet.width = kCellWidth * 6;
        sheet.height = kCellHeight * static_cast<int>((cells.size() + 5) / 6);
        sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
        for (size_t i = 0; i < cells.size(); ++i) {
            const int left = static_cast<int>(i % 6) * kCellWidth;
            const int top = static_cast<int>(i / 6) * kCellHeight;
            for (int y = 0; y < kCellHeight && !cells[i].pixels.empty(); ++y) {
                for (int x = 0; x < kCellWidth; ++x) {
                    glm::vec3 c(0);
                    for (int dy = 0; dy < kShrink; ++dy) {
                        for (int dx = 0; dx < kShrink; ++dx) {
                            c += glm::vec3(
                                cells[i].pixels[static_cast<size_t>(y * kShrink + dy) * kCropWidth +
                                                static_cast<size_t>(x * kShrink + dx)]);
                        }
                    }
                    c /= static_cast<float>(kShrink * kShrink);
                    const size_t at =
                        (static_cast<size_t>(top + kCellHeight - 1 - y) * sheet.width + left + x) *
                        4;
                    sheet.rgba[at] = static_cast<uint8_t>(c.r);
                    sheet.rgba[at + 1] = static_cast<uint8_t>(c.g);
                    sheet.rgba[at + 2] = static_cast<uint8_t>(c.b);
                }
            }
        }
        EXPECT_FALSE(engine::WritePng(path, sheet).has_value()) << path;
    }
};

// How unlike two pictures are: the mean colour distance, pixel by pixel, over the pixels where
// either shows its building, so that outline, colours and windows all count and the sky does not.
float Distance(const Cell& a, const Cell& b) {
    float sum = 0;
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (a.building[i] || b.building[i]) {
            sum += glm::length(glm::vec3(a.pixels[i]) - glm::vec3(b.pixels[i]));
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

// Set from the sheets looked at. The districts' mean dirty colours (0..441 apart) lie at least
// 9.9 apart (5 and 7), where before each district had its own tint 2.2 was seen (8 and 12), a
// difference no eye sees. Two buildings of a district lie at least 26 apart (7_3 and 7_5, a
// brick pair that still differ in roof, width and windows); the same building drawn twice is 0.
// The washed towers lie at least 88 apart, and their mean colours at least 10 (11_2's brick
// and 12_5's copper).
constexpr float kDistrictsApart = 8.0f;
constexpr float kBuildingsApart = 15.0f;
constexpr float kTowersApart = 40.0f;
constexpr float kPalettesApart = 8.0f;

TEST_F(BuildingSheetRenderTest, EveryDistrictWearsItsOwnDirtAndEveryBuildingItsOwnFace) {
    ASSERT_TRUE(platform_);
    SetUpStage();
    std::vector<Cell> cells;
    for (int district = 1; district <= 12; ++district) {
        for (int building = 1; building <= 6; ++building) {
            cells.push_back(Picture(district, building, false));
        }
    }
    WriteSheet("dirty_buildings.png", cells);

    std::array<glm::vec3, 12> districtMeans{};
    for (int d = 0; d < 12; ++d) {
        for (int b = 0; b < 6; ++b) {
            districtMeans[d] += cells[d * 6 + b].mean / 6.0f;
        }
    }
    for (int d = 0; d < 12; ++d) {
        for (int e = d + 1; e < 12; ++e) {
            const float apart = glm::length(districtMeans[d] - districtMeans[e]);
            EXPECT_GT(apart, kDistrictsApart) << "districts " << d + 1 << " and " << e + 1;
        }
        for (int b = 0; b < 6; ++b) {
            for (int c = b + 1; c < 6; ++c) {
                const float apart = Distance(cells[d * 6 + b], cells[d * 6 + c]);
                EXPECT_GT(apart, kBuildingsApart)
                    << d + 1 << "_" << b + 1 << " and " << d + 1 << "_" << c + 1;
            }
        }
    }
}

TEST_F(BuildingSheetRenderTest, EachWashedTowerOfTheLastThreeDistrictsIsItsOwn) {
    ASSERT_TRUE(platform_);
    SetUpStage();
    std::vector<Cell> cells;
    for (int district = 10; district <= 12; ++district) {
        for (int building = 1; building <= 6; ++building) {
            cells.push_back(Picture(district, building, true));
        }
    }
    WriteSheet("clean_towers.png", cells);
    for (size_t a = 0; a < cells.size(); ++a) {
        for (size_t b = a + 1; b < cells.size(); ++b) {
            const float apart = Distance(cells[a], cells[b]);
            EXPECT_GT(apart, kTowersApart)
                << 10 + a / 6 << "_" << 1 + a % 6 << " and " << 10 + b / 6 << "_" << 1 + b % 6;
            // And each its own palette: its mean colour apart from every other's.
            EXPECT_GT(glm::length(cells[a].mean - cells[b].mean), kPalettesApart)
                << 10 + a / 6 << "_" << 1 + a % 6 << " and " << 10 + b / 6 << "_" << 1 + b % 6;
        }
    }
}

}  // namespace
}  // namespace render_test
