// The summary's SHARE: offered where both pictures of the sale are kept, it makes the 1080 x 1350
// card once and hands it to the platform's picture sharing; the sale forgets the pictures.
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/picture_sharing.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "game/ui/selling/sale_share.h"
#include "game/ui/selling/share_card.h"
#include "tests/support/sale_test_support.h"

namespace game {
namespace {

// Keeps what it was handed, as the desktop's folder or the browser's sheet would take it.
class RecordingSharing : public engine::PictureSharing {
public:
    bool threadSafe() const override { return true; }
    Outcome Share(const engine::Image& image, std::string_view stem) override {
        std::lock_guard<std::mutex> lock(mutex);
        ++calls;
        size = {image.width, image.height};
        last = image;
        lastStem = std::string(stem);
        Outcome outcome;
        if (fail) {
            outcome.error = "the disk is full";
            return outcome;
        }
        outcome.file = "/pictures/Sudsville/" + lastStem + ".png";
        outcome.savedHere = true;
        return outcome;
    }
    std::mutex mutex;
    int calls = 0;
    glm::ivec2 size{0};
    engine::Image last;
    std::string lastStem;
    bool fail = false;
};

std::shared_ptr<const engine::Image> Plain(uint8_t red, uint8_t blue) {
    auto image = std::make_shared<engine::Image>();
    image->width = 16;
    image->height = 24;
    for (int i = 0; i < 16 * 24; ++i) {
        image->rgba.insert(image->rgba.end(), {red, 40, blue, 255});
    }
    return image;
}

class ShareFlowTest : public testing::SaleTest {
protected:
    ShareFlowTest() {
        sharing = std::make_shared<RecordingSharing>();
        engine.SetService<engine::PictureSharing>(sharing);
        share = engine::GameObject::Create("SaleShare")->AddComponent<SaleShare>();
        share->showNotice = [this](const std::string& text) { notices.push_back(text); };
        Seconds(0.5);  // the start sequence's building has appeared
    }

    // The share events since the last call.
    std::vector<engine::OutsideCalls::Entry> ShareEvents() {
        std::vector<engine::OutsideCalls::Entry> found;
        for (auto& entry : engine.outsideCalls.Take()) {
            if (entry.contains("share")) {
                found.push_back(entry["share"]);
            }
        }
        return found;
    }
    // Frames until the card is made on its worker, for up to 20 s of real time.
    void UntilMade() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (share->making() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Seconds(1.0 / 60);
        }
    }

    std::shared_ptr<RecordingSharing> sharing;
    engine::Ref<SaleShare> share;
    std::vector<std::string> notices;
};

TEST_F(ShareFlowTest, TheSummaryOffersShareOnceAndTheCardGoesOutWithItsPlace) {
    share->KeepBefore(Plain(200, 0));
    share->KeepAfter(Plain(0, 200));
    OpenOffers();
    BuyWindow& w = *window();
    EXPECT_FALSE(Shown(w.container.shareButton.get()));  // not before the summary
    Press("OfferAcceptButton");
    ASSERT_TRUE(Shown(w.container.shareButton.get()));
    EXPECT_EQ(w.container.shareButton->gameObject()->name, "OfferShareButton");
    ShareEvents();

    Press("OfferShareButton");
    EXPECT_FALSE(Shown(w.container.shareButton.get()));  // one card a sale
    UntilMade();
    {
        std::lock_guard<std::mutex> lock(sharing->mutex);
        EXPECT_EQ(sharing->calls, 1);
        EXPECT_EQ(sharing->size, glm::ivec2(ShareCard::kWidth, ShareCard::kHeight));
        EXPECT_EQ(sharing->lastStem.rfind("sudsville-1_1-", 0), 0u) << sharing->lastStem;
    }
    const auto events = ShareEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["file"], "/pictures/Sudsville/" + sharing->lastStem + ".png");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Picture saved in /pictures/Sudsville");  // the folder to look in

    // The window is still the summary: the sale goes on, and then the pictures are let go of.
    EXPECT_TRUE(Shown(w.container.boughtInfo.get()));
    EXPECT_TRUE(share->CanShare());
    Seconds(2);
    ASSERT_TRUE(TapUi("OfferNoThanksButton"));
    Frame();
    EXPECT_EQ(*sold, (std::vector<std::string>{"1_1"}));
    EXPECT_FALSE(share->CanShare());
}

TEST_F(ShareFlowTest, WithoutBothPicturesThereIsNoShareAndAFailureSaysSo) {
    struct Case {
        bool before, after;
    };
    for (const Case c : {Case{false, false}, Case{true, false}}) {
        SCOPED_TRACE(c.before);
        if (c.before) {
            share->KeepBefore(Plain(200, 0));
        }
        OpenOffers();
        Press("OfferAcceptButton");
        EXPECT_FALSE(Shown(window()->container.shareButton.get()));
        engine::Destroy(sequence->gameObject());
        Frame();
    }
    // A new dirty picture forgets the washed one of the building before.
    share->KeepAfter(Plain(0, 200));
    share->KeepBefore(Plain(200, 0));
    EXPECT_FALSE(share->CanShare());

    share->KeepAfter(Plain(0, 200));
    sharing->fail = true;
    ShareEvents();
    ASSERT_TRUE(share->Share("1_1", 150));
    EXPECT_FALSE(share->Share("1_1", 150));  // one at a time
    UntilMade();
    const auto events = ShareEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["error"], "the disk is full");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].find("/pictures"), std::string::npos);
}

TEST_F(ShareFlowTest, TheAtlasPixelsTheCardDrewFromGoOnceItIsMadeAndComeBackForTheNext) {
    std::shared_ptr<engine::Font> font = engine.Service<engine::FontLibrary>().Bold();
    ASSERT_TRUE(font);
    share->KeepBefore(Plain(200, 0));
    share->KeepAfter(Plain(0, 200));
    std::vector<engine::Image> cards;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(share->Share("1_1", 150));
        UntilMade();
        ASSERT_FALSE(share->making());
        EXPECT_FALSE(font->atlas()->pixelsInMemory());
        std::lock_guard<std::mutex> lock(sharing->mutex);
        cards.push_back(sharing->last);
    }
    // The second card's text, drawn from pixels made again, is the first's; and there is text.
    EXPECT_EQ(cards[0].rgba, cards[1].rgba);
    ShareCard::Texts texts;
    EXPECT_NE(cards[1].rgba,
              ShareCard::Compose(*Plain(200, 0), *Plain(0, 200), texts, nullptr).rgba);
}

TEST(SaleShareTest, TheNoticeWritesTheHomeFolderAsATilde) {
    const char* home = std::getenv("HOME");
    if (!home || *home != '/' || std::string(home) == "/") {
        GTEST_SKIP() << "no home folder to shorten";
    }
    const std::string h(home);
    EXPECT_EQ(SaleShare::ShortPath(h + "/Pictures/Sudsville/a.png"), "~/Pictures/Sudsville/a.png");
    EXPECT_EQ(SaleShare::ShortPath(h + "x/a.png"), h + "x/a.png");
    EXPECT_EQ(SaleShare::ShortPath("/elsewhere/a.png"), "/elsewhere/a.png");
}

}  // namespace
}  // namespace game
