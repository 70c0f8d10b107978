/*
 * Checks the text table against small XML tables made here: lookups, duplicates, placeholders,
 * language changes, spacing reports and failed loads. Tests that use Package call it before
 * anything loads, because a load that found no asset would not be repeated by a lookup. The
 * spacing test calls the reader directly with a map of its own, and the last test builds an engine
 * for each case, since each needs a table that has not been loaded.
 */
#include "game/localization/localization.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/asset_registry.h"
#include "tests/support/engine_fixture.h"

namespace game {
namespace {

// Besides plain texts this holds a second English Start, a Note that is not a Key, a comment
// inside a Key, an empty text, and texts with none, one, two and four braces.
constexpr const char* kTestTable = R"(<?xml version="1.0" encoding="utf-8"?>
<Localization>
  <Keys>
    <Key name="Start">
      <EN>START</EN>
      <DE>LOS</DE>
      <!-- a note -->
    </Key>
    <Note name="Start"><EN>skipped</EN></Note>
    <Key name="Empty"><EN></EN><DE>LEER</DE></Key>
    <Key name="Coins"><EN>{0} COINS</EN></Key>
    <Key name="Two"><EN>A{0}B{1}C</EN></Key>
    <Key name="One"><EN>A{B</EN></Key>
    <Key name="Plain"><EN>PLAIN &amp; SIMPLE</EN></Key>
    <Key name="Joined"><EN>ONE<b>TWO</b></EN></Key>
    <Key name="Start"><EN>SECOND</EN></Key>
    <Key name="Pair"><EN>SELL: {0} BUY {1}</EN></Key>
  </Keys>
</Localization>
)";

class LocalizationTest : public engine::testing::EngineTest {
protected:
    void Package(const std::string& text) {
        engine.assets.Register("Localization",
                               std::make_shared<engine::TextAsset>(engine::TextAsset{text}));
    }
    int Errors(const std::string& prefix) const {
        int n = 0;
        for (const engine::LogEntry& e : logged) {
            // rfind from position 0 matches only at the start of the message, so the prefix
            // "KEY:[" counts every duplicate logged.
            n += e.type == engine::LogType::Error && e.message.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(LocalizationTest, LooksKeysUpWhateverTheirCaseAndLoadsOnFirstUse) {
    Package(kTestTable);
    EXPECT_FALSE(Localization::IsInit());
    EXPECT_EQ(Localization::Value("start", ""), "START");  // loads first
    EXPECT_TRUE(Localization::IsInit());
    EXPECT_EQ(Localization::Value("START", "de"), "LOS");
    EXPECT_EQ(Localization::Value("Plain", ""), "PLAIN & SIMPLE");
    EXPECT_EQ(Localization::Value("Joined", ""), "ONETWO");
    // An empty text counts as missing; the missing text names the current language.
    EXPECT_EQ(Localization::Value("Empty", ""), "[ENEmpty] No Text defined");
    EXPECT_EQ(Localization::Value("Empty", "DE"), "LEER");
    EXPECT_EQ(Localization::Value("Title", ""), "[ENTitle] No Text defined");
    EXPECT_EQ(Localization::Value("Title", "de"), "[ENTitle] No Text defined");
}

TEST_F(LocalizationTest, DuplicateEntriesAreLoggedOnceAndTheFirstWins) {
    Package(kTestTable);
    Localization::Init(false);
    EXPECT_EQ(Errors("KEY:[enstart]in localization present Localization"), 1);
    EXPECT_EQ(Localization::Value("Start", ""), "START");
    // A comment inside a Key is an entry of its own that no language reaches.
    EXPECT_EQ(Localization::Value("Start", "#comment"), " a note ");
    Localization::Init(false);
    // Still 1: the table is loaded, so the second unforced Init returns before it reads anything.
    EXPECT_EQ(Errors("KEY:["), 1);
    // A forced load reads the asset again on top: every entry is reported as present.
    Localization::Init(true);
    EXPECT_EQ(Errors("KEY:[destart]"), 1);
    EXPECT_EQ(Errors("KEY:[#commentstart]"), 1);
    // One from the first load and two from the forced one, which finds both English Start entries
    // already present.
    EXPECT_EQ(Errors("KEY:[enstart]"), 3);
}

TEST_F(LocalizationTest, ReplaceValueFillsTheTextBetweenTheFirstTwoBraces) {
    Package(kTestTable);
    struct Case {
        const char* key;
        const char* result;
    };
    const Case cases[] = {
        {"Plain", "PLAIN & SIMPLE"},  // no brace
        {"One", "A{B"},               // one brace
        {"Coins", "500 COINS"},       // "{0} COINS"
        {"Two", "A500B"},             // from the third brace on, dropped
        {"Title", "[ENTitle] No Text defined"},
    };
    // Fewer than two braces leave under five pieces, so Plain and One come back whole; so does the
    // missing text, whose brackets are not braces.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Localization::ReplaceValue(c.key, "500", ""), c.result);
    }
    EXPECT_EQ(Localization::Format("Pair", {"50", "7"}), "SELL: 50 BUY 7");
    // A mark without a value stays in the text.
    EXPECT_EQ(Localization::Format("Coins", {}), "{0} COINS");
}

TEST_F(LocalizationTest, ChangeLanguageTellsListenersInOrder) {
    Package(kTestTable);
    std::string heard;
    // The listener reads the language itself, which shows that the new one is set before anyone is
    // told. `heard` is declared first, so it outlives both subscriptions.
    engine::Subscription a = Localization::OnLanguageChange().Subscribe(
        [&] { heard += 'a' + Localization::Language(); });
    engine::Subscription b = Localization::OnLanguageChange().Subscribe([&] { heard += "b"; });
    Localization::SetLanguage("FR");
    EXPECT_EQ(heard, "");
    Localization::ChangeLanguage("DE");
    EXPECT_EQ(heard, "aDEb");
    EXPECT_EQ(Localization::Value("Start", ""), "LOS");
    // The lookup above has loaded the table; FR was set but has no texts in it, so it is not
    // listed.
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"EN", "DE"}));
}

TEST_F(LocalizationTest, StraySpacesAndFrenchMarksThatCouldStandAloneAreReportedWhenRead) {
    struct Case {
        const char* entry;
        bool reported;
    };
    const Case cases[] = {
        {"<EN>(BOUGHT: {0})</EN>", false},
        {"<EN>(BOUGHT: {0}) </EN>", true},  // a space the label would show
        {"<EN> START</EN>", true},
        {"<EN>READY ?</EN>", false},  // only French sets its marks apart
        {"<FR>TU AIMES SUDSVILLE&#160;?</FR>", false},
        {"<FR>TU AIMES SUDSVILLE ?</FR>", true},
        {"<FR>VENTE : {0}</FR>", true},
        {"<FR>MERCI !</FR>", true},
        {"<FR>L'ACHETEUR PROPOSE</FR>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // A new map for each case: the cases share the key Text, and a second EN text for it would
        // be a duplicate and go unchecked.
        std::map<std::string, std::string> content;
        std::vector<std::string> languages;
        logged.clear();
        // The root and the group may have any names: the reader finds them by position.
        ReadLocalizationXml(std::string("<?xml version=\"1.0\"?><L><K><Key name=\"Text\">") +
                                c.entry + "</Key></K></L>",
                            "Table", content, languages);
        int warnings = 0;
        for (const engine::LogEntry& e : logged) {
            warnings += e.type == engine::LogType::Warning &&
                                e.message.rfind("Table: the ", 0) == 0 &&
                                e.message.find(" text of Text ") != std::string::npos
                            ? 1
                            : 0;
        }
        EXPECT_EQ(warnings, c.reported ? 1 : 0);
        EXPECT_EQ(content.size(), 1u);  // read all the same
    }
}

TEST(LocalizationLoadTest, AFailedLoadThrowsOnceAndIsNotTriedAgain) {
    struct Case {
        const char* name;
        const char* xml;  // nullptr: no asset
    };
    // Each case stops at a different check: no asset found, EN closed as DE, no node after the
    // declaration, a root without a child, and a second Key without a name.
    const Case cases[] = {
        {"missing", nullptr},
        {"malformed", "<?xml version=\"1.0\"?><Localization><Keys><Key name=\"A\"><EN>x</DE>"},
        {"no root", "<?xml version=\"1.0\"?>"},
        {"no group", "<?xml version=\"1.0\"?><Localization/>"},
        {"no name",
         "<?xml version=\"1.0\"?><L><K><Key name=\"Start\"><EN>GO</EN></Key><Key><EN>x</EN></Key>"
         "<Key name=\"Late\"><EN>LATE</EN></Key></K></L>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::EngineOptions options;
        options.logToStderr = false;
        // Localization reaches this engine through Engine::Get(), so each case starts with an
        // unloaded table.
        engine::Engine fresh(options);
        if (c.xml) {
            fresh.assets.Register("Localization",
                                  std::make_shared<engine::TextAsset>(engine::TextAsset{c.xml}));
        }
        // The first lookup runs the load and passes its exception on; the lookups below find
        // isInit set and return texts.
        EXPECT_THROW(Localization::Value("Start", ""), std::runtime_error);
        EXPECT_TRUE(Localization::IsInit());
        // What was read before the fault stays; nothing after it is read.
        const std::string start = Localization::Value("Start", "");
        // GO comes from the Key before the nameless one; in the other cases the load fails before
        // any entry is stored.
        EXPECT_EQ(start, std::string(c.name) == "no name" ? "GO" : "[ENStart] No Text defined");
        EXPECT_EQ(Localization::Value("Late", ""), "[ENLate] No Text defined");
    }
}

}  // namespace
}  // namespace game
