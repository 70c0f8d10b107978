/*
 * Tests the driver's hooks against a real engine, without a window. One fixture builds a small
 * canvas, feeds script text to a ScriptDriver and parses what it prints back into JSON, so the
 * commands are checked by their output and by the clicks the buttons record. The other calls the
 * `state` hook directly, with no script between, while the game's root is put together piece by
 * piece.
 */
#include "app/driver_hooks.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/headless/headless_platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/root/main.h"
#include "game/gameplay/game_controller.h"
#include "tests/support/engine_fixture.h"

namespace app {
namespace {

using engine::ui::RectTransform;

// A script lists the UI and taps a button by name, through the same input a finger would use.
class DriverUiHooksTest : public engine::testing::EngineTest {
protected:
    // PlayButton is placed 300 units below the canvas centre and Options 300 above it; at 200
    // units high they don't overlap, so a tap at the centre of one can't land on the other.
    DriverUiHooksTest() {
        engine::GameObject* canvas = engine::GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        play = MakeButton("PlayButton", "PLAY", canvas->transform(), {0, -300});
        MakeButton("Options", "", canvas->transform(), {0, 300});
    }

    engine::ui::Button* MakeButton(const std::string& name, const std::string& label,
                                   engine::Transform* parent, glm::vec2 position) {
        engine::GameObject* object = engine::GameObject::CreateWith<RectTransform>(name, parent);
        // The cast holds because CreateWith made the object with a RectTransform. PlayButton's
        // rect follows from this call: at half scale its left edge is 270 - 100 = 170 and its
        // lower edge 480 - 150 - 50 = 280, so y counts up from the bottom of the screen.
        static_cast<RectTransform*>(object->transform())->Pin({0.5f, 0.5f}, {400, 200}, position);
        object->AddComponent<engine::ui::Image>();
        auto* button = object->AddComponent<engine::ui::Button>();
        // The name is captured by copy: the parameter refers to a temporary string that is gone
        // once the constructor's call returns, long before a click.
        button->onClick.AddListener([this, name] { clicked.push_back(name); });
        // An empty label makes no Text child at all, which is how Options is built.
        if (!label.empty()) {
            engine::GameObject* text =
                engine::GameObject::CreateWith<RectTransform>("Label", object->transform());
            static_cast<RectTransform*>(text->transform())->Stretch();
            text->AddComponent<engine::ui::Text>()->SetText(label);
        }
        return button;
    }

    // Gives the script a fresh platform and driver, while the engine, the canvas and `clicked`
    // carry over from the fixture. Every printed line has to be JSON by itself, since parse throws
    // on anything else and so fails the test.
    std::vector<Json> Run(const std::string& script) {
        engine::HeadlessPlatform platform(engine);
        std::ostringstream out;
        ScriptDriver driver(
            engine, out, 1.0 / 60, [this] { engine.Step(1.0 / 60); },
            MakeDriverHooks(engine, platform));
        std::istringstream in(script);
        driver.Run(in);
        std::vector<Json> lines;
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);) {
            lines.push_back(Json::parse(line));
        }
        return lines;
    }

    // Not owned: the button belongs to its game object. It is kept so that a test can switch that
    // object off.
    engine::ui::Button* play = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(DriverUiHooksTest, ListsElementsAndTapsThemByName) {
    const std::vector<Json> lines = Run("frames 1\nui\ntapui PlayButton\ntapui Options\n");
    // Of the four commands only `ui` may print, so a tap that succeeds is silent and lines[0] is
    // the element list. ASSERT stops the test before that index is used on an empty vector.
    ASSERT_EQ(lines.size(), 1u);
    const Json& ui = lines[0]["ui"];
    const auto button =
        std::find_if(ui.begin(), ui.end(), [](const Json& e) { return e["name"] == "PlayButton"; });
    ASSERT_NE(button, ui.end());
    EXPECT_EQ((*button)["kind"], "Button");
    EXPECT_EQ((*button)["text"], "PLAY");
    EXPECT_EQ((*button)["shown"], true);
    EXPECT_EQ((*button)["interactable"], true);
    // 400 x 200 units at half scale (540 x 960), its centre 150 pixels below the screen centre.
    EXPECT_EQ((*button)["rect"], (Json{{"x", 170.0}, {"y", 280.0}, {"w", 200.0}, {"h", 100.0}}));
    // No `frames` follows the taps, so both clicks must have arrived by the time Run returns, in
    // script order.
    EXPECT_EQ(clicked, (std::vector<std::string>{"PlayButton", "Options"}));
}

TEST_F(DriverUiHooksTest, TapOnAMissingOrInactiveElementIsAnErrorLine) {
    // The button still exists but is inactive, whereas `Nothing` was never created; the two cases
    // must both be refused.
    play->gameObject()->SetActive(false);
    const std::vector<Json> lines = Run("tapui PlayButton\ntapui Nothing\n");
    // Two lines show that the first error doesn't end the script.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0]["error"].get<std::string>().find("PlayButton"), std::string::npos);
    EXPECT_TRUE(clicked.empty());
}

// The game's part of `state`: the live progress record, once the root holds its controller.
class DriverStateHookTest : public engine::testing::EngineTest {
protected:
    // Starts from a new object on each call, so a key found in the result was put there by this
    // call and not left from an earlier one.
    Json State() {
        engine::HeadlessPlatform platform(engine);
        Json state;
        state["frame"] = 0;
        MakeDriverHooks(engine, platform).state(state);
        return state;
    }
};

TEST_F(DriverStateHookTest, TheLiveRecordShowsOnceTheRootHasItsController) {
    // No root yet: no record, and the cleaning keys say there is nothing to clean.
    const Json empty = State();
    EXPECT_FALSE(empty.contains("money"));
    EXPECT_TRUE(empty["cleaningState"].is_null());
    EXPECT_EQ(empty["controls"], false);
    EXPECT_TRUE(empty["nozzle"].is_null());

    auto* root = engine::GameObject::Create("Main")->AddComponent<game::Main>();
    // The halfway stage: the root and its components exist but the controller pointer is still
    // null, and the hook must cope with that as it does with no root.
    root->components = std::make_unique<game::Main::Components>();
    EXPECT_FALSE(State().contains("money"));
    root->components->gameController = std::make_shared<game::GameController>();
    // Set after the controller is in place and read back below, which ties `money` to the
    // controller's own record.
    root->components->gameController->gameData().SetMoney(950);

    const Json state = State();
    EXPECT_EQ(state["money"], 950);
    EXPECT_EQ(state["openedDistricts"], Json::array({"1"}));
    // Compared as a whole object, so an added or missing setting fails here as well as a changed
    // default.
    EXPECT_EQ(state["settings"], Json({{"vibrate", true},
                                       {"audio", true},
                                       {"adDisabled", false},
                                       {"leftHanded", false},
                                       {"colorSafeBar", false},
                                       {"reducedMotion", false},
                                       {"largerText", false},
                                       {"haptics", "normal"}}));
}

}  // namespace
}  // namespace app
