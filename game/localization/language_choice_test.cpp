/*
 * Checks how the language is chosen, first through the pure matching functions with a fixed list,
 * then through the start and choice calls with a registered table and stored preferences. The
 * environment variables are changed for the whole process, so the tests that set them also unset
 * them. The expected names are in the table's spelling.
 */
#include "game/localization/language_choice.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/asset_registry.h"
#include "engine/prefs/preferences.h"
#include "game/localization/localization.h"
#include "tests/support/engine_fixture.h"

namespace game {
namespace {

// "PT-BR" is the only entry with a region, which lets the cases reach the regional match and the
// match by language alone.
const std::vector<std::string> kTableLanguages = {"EN", "DE", "FR", "ES", "PT-BR", "RU"};

TEST(LanguageChoiceTest, TheFirstLocaleTheTableHasWins) {
    struct Case {
        std::vector<std::string> locales;
        const char* language;
    };
    const Case cases[] = {
        {{"de_DE.UTF-8"}, "DE"},
        {{"fr_CA.UTF-8@euro"}, "FR"},  // the language when the region is not there
        {{"pt_BR.UTF-8"}, "PT-BR"},
        {{"pt_PT"}, "PT-BR"},  // the table's only Portuguese
        {{"ru"}, "RU"},
        {{"it_IT.UTF-8", "es_ES.UTF-8"}, "ES"},  // the first one the table has
        {{"C", "POSIX", "C.UTF-8"}, "EN"},
        {{"ja_JP.UTF-8"}, "EN"},
        {{}, "EN"},
        {{""}, "EN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(LanguageChoice::PreferredLanguage(c.locales, kTableLanguages), c.language);
    }
}

TEST(LanguageChoiceTest, TheSystemLocalesComeInGettextsOrder) {
    // The last argument makes setenv replace a value the machine already has, so the result
    // depends on these four lines only.
    setenv("LANGUAGE", "fr:de", 1);
    // An empty variable must add nothing: the expected list goes straight from "de" to the value
    // of LC_MESSAGES.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "es_ES.UTF-8", 1);
    setenv("LANG", "ru_RU.UTF-8", 1);
    EXPECT_EQ(LanguageChoice::SystemLocales(),
              (std::vector<std::string>{"fr", "de", "es_ES.UTF-8", "ru_RU.UTF-8"}));
    // The final check needs all four gone, and later tests in the process must not see them.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    EXPECT_TRUE(LanguageChoice::SystemLocales().empty());
}

TEST(LanguageChoiceTest, NextGoesRoundTheTable) {
    EXPECT_EQ(LanguageChoice::Next("EN", kTableLanguages), "DE");
    // The current language is matched whatever its case.
    EXPECT_EQ(LanguageChoice::Next("pt-br", kTableLanguages), "RU");
    EXPECT_EQ(LanguageChoice::Next("RU", kTableLanguages), "EN");
    // An unknown language starts again at the first entry; an empty table gives the fallback.
    EXPECT_EQ(LanguageChoice::Next("XX", kTableLanguages), "EN");
    EXPECT_EQ(LanguageChoice::Next("DE", {}), "EN");
}

class StoredLanguageTest : public engine::testing::EngineTest {
protected:
    StoredLanguageTest() {
        // This table holds only EN, DE and RU, so a French locale finds nothing in it.
        engine.assets.Register(
            "Localization",
            std::make_shared<engine::TextAsset>(engine::TextAsset{
                "<?xml version=\"1.0\"?><L><K><Key name=\"Hi\"><EN>HI</EN><DE>HALLO</DE>"
                "<RU>ПРИВЕТ</RU></Key></K></L>"}));
        // LANGUAGE is read before the other variables, so the system's choice is DE whatever
        // locale the machine has.
        setenv("LANGUAGE", "de", 1);
    }
    void TearDown() override {
        unsetenv("LANGUAGE");
        EngineTest::TearDown();
    }
};

TEST_F(StoredLanguageTest, TheStoredChoiceBeatsTheSystemsAndAChoiceIsStored) {
    LanguageChoice::ApplyAtStart();
    EXPECT_EQ(Localization::Language(), "DE");  // the system's
    // Declared before the subscription, so that the counter outlives the lambda that refers to it.
    int heard = 0;
    engine::Subscription s = Localization::OnLanguageChange().Subscribe([&] { ++heard; });
    LanguageChoice::Choose("RU");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(LanguageChoice::kPrefsKey), "RU");
    // Moves away from RU without storing anything. The RU found after the next start can then come
    // only from the preferences, as the system would give DE.
    Localization::SetLanguage("EN");
    LanguageChoice::ApplyAtStart();
    EXPECT_EQ(Localization::Language(), "RU");
    EXPECT_EQ(Localization::Value("Hi", ""), "ПРИВЕТ");
    // A stored language the table lacks falls back to the system's.
    engine::PlayerPrefs::SetString(LanguageChoice::kPrefsKey, "XX");
    LanguageChoice::ApplyAtStart();
    EXPECT_EQ(Localization::Language(), "DE");
}

// A browser hands its languages over (navigator.languages); the environment says nothing there.
TEST_F(StoredLanguageTest, GivenLocalesStandInForTheSystemsAndTheStoredChoiceStillWins) {
    // LANGUAGE is still "de" here, so getting RU shows that the given list is used in place of the
    // environment.
    LanguageChoice::ApplyAtStart({"ru-RU", "de-DE", "en"});
    EXPECT_EQ(Localization::Language(), "RU");
    // FR is not in the table, and the result is the fallback rather than the environment's DE.
    LanguageChoice::ApplyAtStart({"fr-FR"});
    EXPECT_EQ(Localization::Language(), "EN");
    LanguageChoice::Choose("DE");
    LanguageChoice::ApplyAtStart({"ru-RU"});
    EXPECT_EQ(Localization::Language(), "DE");
}

}  // namespace
}  // namespace game
