// The sale's before-and-after in a real window: the game takes the building's two pictures as it
// plays, and SHARE on the summary writes the card under the pictures folder.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "content/content.h"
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

// Mean difference per channel between the card's two pictures, pixel for pixel.
double HalvesDiffer(const engine::Image& card) {
    const glm::ivec2 left = game::ShareCard::PictureCorner(0);
    const glm::ivec2 right = game::ShareCard::PictureCorner(1);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < game::ShareCard::kPictureSize.y; y += 2) {
        for (int x = 0; x < game::ShareCard::kPictureSize.x; x += 2) {
            const size_t a = (static_cast<size_t>(left.y + y) * card.width + left.x + x) * 4;
            const size_t b = (static_cast<size_t>(right.y + y) * card.width + right.x + x) * 4;
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(card.rgba[a + c] - card.rgba[b + c]);
            }
            count += 3;
        }
    }
    return sum / count;
}

TEST_F(ShareCardRenderTest, TheSummarysShareWritesTheDirtyAndTheCleanBuildingSideBySide) {
    ASSERT_TRUE(platform_);
    ASSERT_NE(Model(), nullptr);
    Frames(60);  // the fade-in and the camera's glide
    // The spray's work at once: every texel foamed, then washed; the state machine, the offers
    // and the summary run as they do for a player.
    auto* surface = engine::FindObjectOfType<paint::PaintableSurface>();
    ASSERT_NE(surface, nullptr);
    surface->Fill(paint::Channel::Red, 255);
    ASSERT_TRUE(Until([] { return Model()->buildingCleaningState == State::Foam; }, 120));
    Frames(60);  // the foam's animation and its completion
    surface->Fill(paint::Channel::Green, 255);
    ASSERT_TRUE(Until(
        [] {
            auto* sequence = engine::FindObjectOfType<game::OfferRootDialogue>();
            return sequence && sequence->buyWindow && sequence->buyWindow->isActive;
        },
        240));
    Frames(30);  // the window's entrance: a tap as it zooms in may end off the moving button
    ASSERT_TRUE(Tap("OfferAcceptButton"));
    ASSERT_TRUE(Tap("OfferShareButton"));
    const std::optional<std::string> file = SharedFile(30);
    ASSERT_TRUE(file);
    EXPECT_EQ(fs::path(*file).parent_path(), dir_ / "home" / "Bilder" / "Sudsville");
    EXPECT_EQ(fs::path(*file).filename().string().rfind("sudsville-1_1-", 0), 0u) << *file;

    std::string error;
    const auto card = engine::ReadPng(*file, error);
    ASSERT_TRUE(card) << error;
    EXPECT_EQ(card->width, 1080);
    EXPECT_EQ(card->height, 1350);
    EXPECT_GT(HalvesDiffer(*card), 12.0);  // dirty beside clean, not the same picture twice
}

}  // namespace
}  // namespace render_test
