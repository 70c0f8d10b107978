// Every screen in every language: the keys they use are in the table for all six languages, and
// every label of every screen fits its box without shrinking below seven tenths of its design
// and without a stray space at either end.

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "content/content.h"
#include "content/finish_effects.h"
#include "content/save_notice.h"
#include "content/ui/dialogs.h"
#include "content/ui/district_opening.h"
#include "content/ui/map_screens.h"
#include "content/ui/offer_screens.h"
#include "content/ui/switchboard.h"
#include "engine/render/font.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/util.h"
#include "game/localization/loc_base.h"
#include "game/localization/localization.h"
#include "game/ui/selection/district_opening.h"
#include "game/ui/selling/buy_window.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/sale_test_support.h"

namespace content {
namespace {

// Compared as a whole with Localization::Languages(), so the order and the spelling count as well
// as the set. The same list feeds the screen tests at the end, so a language added here is also
// laid out on every screen.
const std::vector<std::string> kLanguages = {"EN", "DE", "FR", "ES", "PT-BR", "RU"};

// The keys code puts together from the table rather than a label keeps.
std::vector<std::string> CodeKeys() {
    std::vector<std::string> keys = {"OfferNumber", "SpecialOffer",   "Bought", "TradeResult",
                                     "District",    "DistrictOpened", "Great",  "YouHaveEarned",
                                     "HintFoam",    "HintRinse"};
    // The praise keys count from 1, so a list of three praises asks for Praise1, Praise2 and
    // Praise3. A praise added to FinishEffects therefore needs a row in the table for each
    // language.
    for (size_t i = 1; i <= FinishEffects::Praises().size(); ++i) {
        keys.push_back("Praise" + std::to_string(i));
    }
    return keys;
}

// Cuts out each mark with its braces: with '{' at 3 and '}' at 5 it takes 3 characters, such as
// "{0}". The result is a set, so a translation may put the marks in another order or repeat one,
// but may not drop one or bring in a new one.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> marks;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        marks.insert(text.substr(open, text.find('}', open) - open + 1));
    }
    return marks;
}

class LocalizedKeysTest : public engine::testing::EngineTest {};

TEST_F(LocalizedKeysTest, EveryKeyOfEveryScreenIsInAllSixLanguages) {
    RegisterContent(engine);
    engine::GameObject* canvasObject =
        engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
    auto* canvas = static_cast<engine::ui::RectTransform*>(canvasObject->transform());
    for (int quality = 1; quality <= 4; ++quality) {
        engine::Instantiate(*OfferWindowTemplate(quality), canvas);
    }
    for (const auto& made : {MapTemplate(), SelectionElementTemplate(), InfoWindowTemplate(),
                             RateUsTemplate(), CampaignEndingTemplate()}) {
        engine::Instantiate(*made, canvas);
    }
    BuildHud(canvas);
    BuildSaveNotice(canvas);
    BuildEntryScreen();

    // The walk goes over the whole world and not the canvas's children, because BuildEntryScreen
    // takes no parent and puts its panel on a canvas of its own.
    std::set<std::string> keys;
    for (const auto& object : engine.world.objects()) {
        for (game::LocBase* label : object->GetComponents<game::LocBase>()) {
            keys.insert(label->key);
        }
    }
    // Counted before CodeKeys joins the set, so those keys can't make up for a screen whose labels
    // were not found.
    EXPECT_GE(keys.size(), 25u);  // every screen took part
    for (const std::string& key : CodeKeys()) {
        keys.insert(key);
    }
    EXPECT_EQ(game::Localization::Languages(), kLanguages);
    for (const std::string& key : keys) {
        const std::string english = game::Localization::Value(key, "EN");
        // The text that stands for a key without an entry: for the key Great it is "[ENGreat] No
        // Text defined".
        std::string missing = "[EN" + key;
        missing += "] No Text defined";
        for (const std::string& language : kLanguages) {
            // The checks run in a loop, so the traces add the language and the key to a failure
            // that would otherwise show only the texts.
            SCOPED_TRACE(language);
            SCOPED_TRACE(key);
            const std::string text = game::Localization::Value(key, language);
            EXPECT_NE(text, missing);
            EXPECT_EQ(Placeholders(text), Placeholders(english));
        }
    }
    // Read after the loop, so that what the lookups themselves logged is counted along with what
    // building the screens logged.
    EXPECT_EQ(CountLogged(engine::LogType::Error, "KEY:["), 0);
    for (const engine::LogEntry& entry : logged) {
        EXPECT_NE(entry.type, engine::LogType::Warning) << entry.message;
    }
}

// The smallest share of its designed size a label may shrink to.
constexpr float kSmallestFit = 0.7f;

// The draw list's texts that run out of their boxes (laid out as the renderer lays them out),
// that shrank below kSmallestFit to fit, or that show a space at either end.
std::vector<std::string> Misfits(engine::Engine& engine) {
    // Returns descriptions and not a yes or no, so that comparing with an empty list prints each
    // label at fault with its measures. It reads the draw list as the last frame left it, so run a
    // frame after changing a label and before calling this. One label can add more than one entry.
    std::vector<std::string> out;
    const std::shared_ptr<engine::Font> font = engine.Service<engine::FontLibrary>().Bold();
    // Without a font nothing can be measured; the entry makes the test fail instead of passing on
    // an empty list.
    if (!font) {
        out.push_back("no font");
        return out;
    }
    for (const engine::UiDrawItem& item : engine.Service<engine::UiDrawList>().items) {
        if (item.kind != engine::UiDrawItem::Kind::Text) {
            continue;
        }
        const glm::vec2 box = item.max - item.min;
        const engine::TextLayout layout =
            font->Layout(item.text, item.fontSize, item.min, item.max, item.alignment, item.wrap);
        // One unit of slack takes up rounding in the layout: in a box 300 wide, a text of 300.8
        // passes and one of 301.5 is reported.
        if (layout.size.x > box.x + 1 || layout.size.y > box.y + 1) {
            out.push_back(item.text + " (" + std::to_string(layout.size.x) + " x " +
                          std::to_string(layout.size.y) + " in " + std::to_string(box.x) + " x " +
                          std::to_string(box.y) + ")");
        }
        if (item.fitScale < kSmallestFit) {
            out.push_back(item.text + " (drawn at " + std::to_string(item.fitScale) +
                          " of its size)");
        }
        if (item.text.front() == ' ' || item.text.back() == ' ') {
            out.push_back("'" + item.text + "' (a space at an end)");
        }
    }
    return out;
}

// Switches on the object and everything below it, so that panels never shown together in play are
// measured in a single frame. Their overlapping does no harm, since Misfits holds each text only
// against its own box.
void ActivateAll(engine::GameObject* object) {
    object->SetActive(true);
    for (int i = 0; i < object->transform()->childCount(); ++i) {
        ActivateAll(object->transform()->GetChild(i)->gameObject());
    }
}

using Param = std::tuple<std::string, glm::ivec2>;

class LocalizedScreensTest : public game::testing::SaleTest,
                             public ::testing::WithParamInterface<Param> {
protected:
    // The base is built first, with the screen size, and then the language is set. Both are in
    // place before a test body makes its first screen.
    LocalizedScreensTest() : SaleTest(std::get<1>(GetParam())) {
        game::Localization::ChangeLanguage(std::get<0>(GetParam()));
    }
};

TEST_P(LocalizedScreensTest, EveryLabelOfTheOfferWindowFitsItsBox) {
    OpenOffers();
    ASSERT_NE(window(), nullptr);
    Press("OfferAcceptButton");  // the summary's texts too
    ActivateAll(window()->gameObject());
    Frame();
    EXPECT_EQ(Misfits(engine), std::vector<std::string>{});
    // The fit alone would also pass for a label left in another language, so the text is compared
    // with the current language's own.
    EXPECT_EQ(window()->container.OfferNumberTXT->text(),
              game::Localization::Format("OfferNumber", {"1"}));
}

TEST_P(LocalizedScreensTest, EveryLabelOfTheSpecialOfferFitsItsBox) {
    engine::GameObject* object = engine::Instantiate(*OfferWindowTemplate(4), canvasRoot);
    auto* special = object->GetComponent<game::BuyWindow>();
    special->FillData(12345, 1200, 2640, 4, nullptr);
    Frame();
    // Set after the first frame and before the last, so that the draw list Misfits reads holds
    // this title.
    special->container.OfferNumberTXT->SetText(game::Localization::Format("SpecialOffer", {}));
    ActivateAll(object);
    Frame();
    EXPECT_EQ(Misfits(engine), std::vector<std::string>{});
}

TEST_P(LocalizedScreensTest, EveryLabelOfTheDialogsTheCornersAndTheTermsFitsItsBox) {
    for (const auto& made : {RateUsTemplate(), InfoWindowTemplate(), CampaignEndingTemplate()}) {
        engine::Instantiate(*made, canvasRoot);
    }
    data().SetLastShowedOffer(game::Util::TimeInSeconds());  // the countdown reads 5:00
    BuildHud(canvasRoot);
    BuildSaveNotice(canvasRoot);
    BuildEntryScreen();
    Frame();
    ActivateAll(canvasRoot->gameObject());
    // The entry screen's canvas does not hang under canvasRoot, so the call above misses it and it
    // is looked up by name.
    for (const auto& object : engine.world.objects()) {
        if (object->name == "EntryCanvas") {
            ActivateAll(object.get());
        }
    }
    Frame();
    EXPECT_EQ(Misfits(engine), std::vector<std::string>{});
}

TEST_P(LocalizedScreensTest, EveryLabelOfTheMapFitsItsBox) {
    OpenMap();
    ASSERT_NE(map.get(), nullptr);
    ActivateAll(map->gameObject());
    Frame();
    EXPECT_EQ(Misfits(engine), std::vector<std::string>{});
    EXPECT_EQ(map->container.districtNumTXT->text(), game::Localization::Format("District", {"1"}));
}

TEST_P(LocalizedScreensTest, TheDistrictOpeningsBannerFitsItsBox) {
    OpenMap();
    engine::GameObject* object = engine::Instantiate(*DistrictOpeningTemplate(), map->transform());
    auto* beat = object->GetComponent<game::DistrictOpening>();
    beat->Play(12);  // the widest number
    // One second lies between the end of the banner's pop at 0.5 and the start of its fade at 2.0,
    // so it is at full scale and fully opaque. A change to those times must keep this moment
    // between them.
    Seconds(1);      // the banner up at its size
    EXPECT_EQ(Misfits(engine), std::vector<std::string>{});
    EXPECT_EQ(beat->container.bannerText->text(),
              game::Localization::Format("DistrictOpened", {"12"}));
}

// Six languages on two screens, one upright and one wide, make twelve runs of each test above.
INSTANTIATE_TEST_SUITE_P(SixLanguages, LocalizedScreensTest,
                         ::testing::Combine(::testing::ValuesIn(kLanguages),
                                            ::testing::Values(glm::ivec2(390, 844),
                                                              glm::ivec2(1280, 720))),
                         [](const ::testing::TestParamInfo<Param>& param) {
                             // Only the width goes into the name, so PT-BR at 390 x 844 becomes
                             // PTBR_390. Test names must be unique, so a further screen size needs
                             // a width of its own.
                             std::string name = std::get<0>(param.param) + "_" +
                                                std::to_string(std::get<1>(param.param).x);
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the hyphen of PT-BR has to go.
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace content
