// The game's language through the binary: the system's locale at start, the driver's language
// command, the options panel's choice kept across a restart, and English by default.
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"

namespace {

using Json = nlohmann::json;
using testing_support::Answers;
using testing_support::GameRun;
using testing_support::RunGame;

class LanguageScenarioTest : public testing_support::GameBinaryTest {
protected:
    LanguageScenarioTest() { acceptTerms = false; }
    GameRun Play(const std::string& script, const std::string& lang = "C.UTF-8") {
        std::ofstream(folder / "play.txt") << script;
        return RunGame("--headless " + DataDir() + " --script " + (folder / "play.txt").string(),
                       false, lang);
    }
    // The text of the UI element `name` in a `ui` answer; empty when it is not there.
    static std::string TextOf(const Json& ui, const std::string& name) {
        for (const Json& element : ui["ui"]) {
            if (element.value("name", "") == name) {
                return element.value("text", "");
            }
        }
        return "";
    }
};

TEST_F(LanguageScenarioTest, AGermanSystemShowsTheTermsInGermanAndEnglishIsTheDefault) {
    const GameRun german = Play("frames 2\nstate\nui\nquit\n", "de_DE.UTF-8");
    ASSERT_EQ(german.status, 0);
    ASSERT_EQ(Answers(german, "frame").size(), 1u);
    EXPECT_EQ(Answers(german, "frame")[0]["language"], "DE");
    EXPECT_EQ(TextOf(Answers(german, "ui").at(0), "TermsAcceptButtonCaption"), "ZUSTIMMEN");

    const GameRun english = Play("frames 2\nstate\nui\nquit\n", "ja_JP.UTF-8");
    EXPECT_EQ(Answers(english, "frame").at(0)["language"], "EN");
    const Json ui = Answers(english, "ui").at(0);
    EXPECT_EQ(TextOf(ui, "TermsAcceptButtonCaption"), "ACCEPT");
    EXPECT_EQ(TextOf(ui, "TermsTitle"), "WELCOME TO SUDSVILLE");
}

TEST_F(LanguageScenarioTest, TheDriverAndTheOptionsSwitchLanguageLiveAndTheChoiceIsKept) {
    const GameRun run = Play(
        "frames 2\nlanguage ru\nstate\nui\nlanguage xx\n"
        "tapui TermsAcceptButton\nwait 2\ntapui OptionsButton\nwait 0.6\n"
        "tapui LanguageButton\nframes 2\nstate\nui\nquit\n");
    ASSERT_EQ(run.status, 0);
    const std::vector<Json> states = Answers(run, "frame");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["language"], "RU");
    EXPECT_EQ(TextOf(Answers(run, "ui").at(0), "TermsAcceptButtonCaption"), "ПРИНЯТЬ");
    const std::vector<Json> errors = Answers(run, "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0]["error"].get<std::string>(), testing::HasSubstr("PT-BR"));
    // The button moves on round the table: after RU comes EN.
    EXPECT_EQ(states[1]["language"], "EN");
    EXPECT_EQ(TextOf(Answers(run, "ui").at(1), "OptionsHeader"), "OPTIONS");

    // The choice is the player's: it outlasts a German system at the next start.
    const GameRun again = Play("frames 2\nstate\nquit\n", "de_DE.UTF-8");
    EXPECT_EQ(Answers(again, "frame").at(0)["language"], "EN");
}

}  // namespace
