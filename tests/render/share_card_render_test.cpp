// The sale's before-and-after in a real window: the game takes the building's two pictures as it
// plays, and SHARE on the summary writes the card under the pictures folder.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "content/content.h"
#include "content/sale_pictures.h"
#include "engine/ui/ui_query.h"
#include "game/gameplay/building_model.h"
#include "game/ui/selling/buy_window.h"
#include "game/ui/selling/offer_root_dialogue.h"
#include "game/ui/selling/share_card.h"
#include "packages/paint/paintable_surface.h"
#include "render_fixture.h"

namespace render_test {
namespace {

namespace fs = std::filesystem;

// The player's folders of one test, in a scratch folder, put back afterwards.
class ScratchHome {
public:
    explicit ScratchHome(const fs::path& home) {
        for (const char* name : {"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"}) {
            const char* old = std::getenv(name);
            kept_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        }
        fs::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_PICTURES_DIR", (home / "Bilder").c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    ~ScratchHome() {
        for (const auto& [name, value] : kept_) {
            value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
        }
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> kept_;
};

class ShareCardRenderTest : public RenderFixture {
protected:
    ShareCardRenderTest()
        : dir_(fs::temp_directory_path() / ("sudsville-share-" + std::to_string(::getpid()))),
          home_(dir_ / "home") {
        content::RegisterContent(engine_);
        engine_.scenes.LoadNow(1);
        for (int i = 0; i < 180 && !Model(); ++i) {
            Frame();
        }
    }

public:
    ~ShareCardRenderTest() override { fs::remove_all(dir_); }

protected:
    static game::BuildingModel* Model() { return engine::FindObjectOfType<game::BuildingModel>(); }
    using State = game::BuildingModel::BuildingCleaningState;

    // Frames until `done`, at most `frames` of them.
    template <class Done>
    bool Until(Done done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    bool Tap(const std::string& name) {
        const auto at = engine::ui::LocateUi(name);
        if (!at) {
            return false;
        }
        engine_.input.PushPrimaryDown(*at);
        Frame();
        engine_.input.PushPrimaryUp(*at);
        Frame();
        return true;
    }
    // The file of the first share the game reported, within `seconds` of real time.
    std::optional<std::string> SharedFile(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            for (const auto& entry : engine_.outsideCalls.entries()) {
                if (entry.contains("share")) {
                    EXPECT_TRUE(entry["share"].contains("file")) << entry.dump();
                    return entry["share"].value("file", "");
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Frame();
        }
        return std::nullopt;
    }

    fs::path dir_;
    ScratchHome home_;
};

// Mean difference per channel between picture `sideA` of card `a` and `sideB` of card `b`
// (0 the dirty one, 1 the clean one), pixel for pixel.
double PicturesDiffer(const engine::Image& a, int sideA, const engine::Image& b, int sideB) {
    const glm::ivec2 left = game::ShareCard::PictureCorner(sideA);
    const glm::ivec2 right = game::ShareCard::PictureCorner(sideB);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < game::ShareCard::kPictureSize.y; y += 2) {
        for (int x = 0; x < game::ShareCard::kPictureSize.x; x += 2) {
            const size_t i = (static_cast<size_t>(left.y + y) * a.width + left.x + x) * 4;
            const size_t j = (static_cast<size_t>(right.y + y) * b.width + right.x + x) * 4;
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(a.rgba[i + c] - b.rgba[j + c]);
            }
            count += 3;
        }
    }
    return sum / count;
}

// The spread of the clean picture's brightness: a picture of a building, not one flat colour.
double CleanPictureSpread(const engine::Image& card) {
    const glm::ivec2 right = game::ShareCard::PictureCorner(1);
    double sum = 0;
    double squares = 0;
    int count = 0;
    for (int y = 0; y < game::ShareCard::kPictureSize.y; y += 2) {
        for (int x = 0; x < game::ShareCard::kPictureSize.x; x += 2) {
            const size_t at = (static_cast<size_t>(right.y + y) * card.width + right.x + x) * 4;
            const double light = (card.rgba[at] + card.rgba[at + 1] + card.rgba[at + 2]) / 3.0;
            sum += light;
            squares += light * light;
            ++count;
        }
    }
    const double mean = sum / count;
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

TEST_F(ShareCardRenderTest, TheSummarysShareWritesTheDirtyAndTheCleanBuildingSideBySide) {
    ASSERT_TRUE(platform_);
    auto* taker = engine::FindObjectOfType<content::SalePictureTaker>();
    ASSERT_NE(taker, nullptr);
    std::vector<std::string> files;
    std::vector<engine::Image> cards;
    for (int sale = 0; sale < 2; ++sale) {
        SCOPED_TRACE(sale);
        ASSERT_TRUE(
            Until([] { return Model() && Model()->buildingCleaningState == State::Dirty; }, 600));
        Frames(60);  // the fade-in or the building's entrance, and the camera's glide
        EXPECT_FALSE(taker->holdsTarget()) << "the dirty picture is back: nothing shows it";
        // The spray's work at once: every texel foamed, then washed; the state machine, the
        // offers and the summary run as they do for a player.
        auto* surface = engine::FindObjectOfType<paint::PaintableSurface>();
        ASSERT_NE(surface, nullptr);
        surface->Fill(paint::Channel::Red, 255);
        ASSERT_TRUE(Until([] { return Model()->buildingCleaningState == State::Foam; }, 120));
        Frames(60);  // the foam's animation and its completion
        EXPECT_FALSE(taker->holdsTarget());
        surface->Fill(paint::Channel::Green, 255);
        ASSERT_TRUE(Until(
            [] {
                auto* sequence = engine::FindObjectOfType<game::OfferRootDialogue>();
                return sequence && sequence->buyWindow && sequence->buyWindow->isActive;
            },
            240));
        Frames(30);  // the window's entrance: a tap as it zooms in may end off the moving button
        EXPECT_FALSE(taker->holdsTarget());
        ASSERT_TRUE(Tap("OfferAcceptButton"));
        engine_.outsideCalls.Take();
        ASSERT_TRUE(Tap("OfferShareButton"));
        const std::optional<std::string> file = SharedFile(30);
        ASSERT_TRUE(file);
        EXPECT_EQ(fs::path(*file).parent_path(), dir_ / "home" / "Bilder" / "Sudsville");
        EXPECT_EQ(fs::path(*file).filename().string().rfind("sudsville-", 0), 0u) << *file;

        std::string error;
        const auto card = engine::ReadPng(*file, error);
        ASSERT_TRUE(card) << error;
        EXPECT_EQ(card->width, 1080);
        EXPECT_EQ(card->height, 1350);
        EXPECT_GT(PicturesDiffer(*card, 0, *card, 1),
                  12.0);  // dirty beside clean, not the same picture twice
        EXPECT_GT(CleanPictureSpread(*card), 10.0);
        files.push_back(*file);
        cards.push_back(*card);
        Frames(150);  // the summary's buttons come in
        ASSERT_TRUE(Tap("OfferNoThanksButton"));
        if (sale == 0) {
            Frames(120);  // sold: the map comes, and starts the second building
            ASSERT_TRUE(Tap("MapBuilding2"));
        }
    }
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(fs::path(files[0]).filename().string().rfind("sudsville-1_1-", 0), 0u) << files[0];
    EXPECT_EQ(fs::path(files[1]).filename().string().rfind("sudsville-1_2-", 0), 0u) << files[1];
    // The second sale's pictures are of its own building, not the first's kept.
    for (int side = 0; side < 2; ++side) {
        EXPECT_GT(PicturesDiffer(cards[0], side, cards[1], side), 4.0) << side;
    }
}

}  // namespace
}  // namespace render_test
