#include "app/driver_hooks.h"

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "game/app/diagnostics_overlay.h"
#include "game/app/main.h"
#include "game/gameplay/building_model.h"
#include "game/gameplay/game_controller.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/player_controller_v2.h"
#include "game/gameplay/progress_bar_root.h"
#include "game/state/game_data_state.h"
#include "game/ui/abstract_modal_window.h"
#include "game/ui/dialogs/entry_point_ui.h"
#include "game/ui/dialogs/options_panel.h"
#include "game/ui/dialogs/rate_us_root.h"
#include "packages/paint/paintable_surface.h"

namespace app {

namespace {

// The live progress record: the one the game scene's controller owns; none before the game
// scene's root exists (the entry screen's own copy is not the game's).
const game::GameData* LiveGameData() {
    const game::Main* root = game::Main::instance();
    if (!root || !root->components || !root->components->gameController) {
        return nullptr;
    }
    return &root->components->gameController->gameData();
}

// The cleaning of the building on the platform: its state, the painted shares, the controls,
// and where the nozzle is (its local x along the rig, its world height).
void AddCleaningState(Json& state) {
    const auto* model = engine::FindObjectOfType<game::BuildingModel>();
    static constexpr const char* kStates[] = {"Dirty", "Foam", "Clear"};
    state["cleaningState"] =
        model ? Json(kStates[static_cast<int>(model->buildingCleaningState)]) : Json();
    const glm::vec4 painted = paint::GetPaintedRatio();
    state["painted"] = {{"r", painted.r}, {"g", painted.g}};
    const game::Main* root = game::Main::instance();
    state["controls"] = root && root->components && root->components->gameController &&
                        root->components->gameController->isControlsActive;
    const auto* bar = engine::FindObjectOfType<game::ProgressBarRoot>();
    state["progressFill"] = bar && bar->container.progressBarBody
                                ? Json(bar->container.progressBarBody->fillAmount)
                                : Json();
    const engine::Transform* nozzle = nullptr;
    if (const auto* dragged = engine::FindObjectOfType<game::PlayerControllerV2>()) {
        nozzle = dragged->transform();
    } else if (const auto* chasing = engine::FindObjectOfType<game::PlayerController>()) {
        nozzle = chasing->transform();
    }
    if (nozzle) {
        state["nozzle"] = {{"x", nozzle->localPosition().x}, {"y", nozzle->position().y}};
    } else {
        state["nozzle"] = Json();
    }
}

// The developer's panel while it is shown: {"diagnostics": {"frameMs", "drawCalls",
// "particles", "messages", "errors", "actions"}}.
void AddDiagnosticsScreens(Json& screens) {
    const auto* overlay = engine::FindObjectOfType<game::DiagnosticsOverlay>();
    if (!overlay || !overlay->shown()) {
        return;
    }
    screens.push_back({{"diagnostics",
                        {{"frameMs", overlay->frameMilliseconds()},
                         {"drawCalls", overlay->drawCalls()},
                         {"particles", overlay->liveParticles()},
                         {"messages", overlay->Messages()},
                         {"errors", overlay->errors()},
                         {"actions", overlay->actionNames()}}}});
}

// The terms screen while its panel shows, the options panel, the rating dialog and the timed
// cash's information windows:
//   {"terms": {"accepting": false}}
//   {"options": {"vibrate": 1, "audio": 0}}            the switches' positions
//   {"rating": {"window": "stars" | "thanks" | null, "lit": 3}}
//   {"info": {"header": "GREAT!", "content": "YOU HAVE EARNED\n300"}}
void AddDialogScreens(Json& screens) {
    for (const auto* entry : engine::Engine::Get().world.FindObjectsOfType<game::EntryPointUI>()) {
        if (entry->content.get() && entry->content->gameObject()->activeInHierarchy()) {
            screens.push_back({{"terms", {{"accepting", entry->accepting()}}}});
        }
    }
    for (const auto* panel : engine::Engine::Get().world.FindObjectsOfType<game::OptionsPanel>()) {
        if (!panel->gameObject()->activeInHierarchy()) {
            continue;
        }
        Json options = Json::object();
        for (const auto* slider :
             panel->gameObject()->GetComponentsInChildren<engine::ui::Slider>()) {
            options[slider->gameObject()->name == "VibrationSwitch" ? "vibrate" : "audio"] =
                slider->value();
        }
        screens.push_back({{"options", options}});
    }
    for (const auto* dialog : engine::Engine::Get().world.FindObjectsOfType<game::RateUsRoot>()) {
        Json window;
        if (dialog->secondWindow.get() && dialog->secondWindow->gameObject()->activeInHierarchy()) {
            window = "thanks";
        } else if (dialog->firstWindow.get() &&
                   dialog->firstWindow->gameObject()->activeInHierarchy()) {
            window = "stars";
        }
        int lit = 0;
        if (const engine::Transform* stars = dialog->startsRoot.get()) {
            for (int i = 0; i < stars->childCount(); ++i) {
                const auto* image =
                    stars->GetChild(i)->gameObject()->GetComponent<engine::ui::Image>();
                lit += image && image->color == dialog->highLightedColor ? 1 : 0;
            }
        }
        screens.push_back({{"rating", {{"window", window}, {"lit", lit}}}});
    }
    for (const auto* info :
         engine::Engine::Get().world.FindObjectsOfType<game::GetTimedCashModalWindow>()) {
        if (info->gameObject()->activeInHierarchy() && info->headerTXT.get() &&
            info->contentTXT.get()) {
            screens.push_back(
                {{"info",
                  {{"header", info->headerTXT->text()}, {"content", info->contentTXT->text()}}}});
        }
    }
}

// The open screens and dialogs, one object each keyed by its kind, with the values a player reads
// on it: {"offer": {...}}, {"map": {"district": 1}}, {"advert": {"kind": "rewarded"}}. Each part of
// the game that shows a screen adds its own Add…Screens function here.
Json Screens() {
    Json screens = Json::array();
    AddDiagnosticsScreens(screens);
    AddDialogScreens(screens);
    return screens;
}

// {"ui": [{"name", "kind", "text", "shown", "interactable", "reachable", "rect": {x, y, w, h}}]}
// in drawing order, back to front; the rectangle in screen pixels from the bottom-left corner.
Json DescribeUi() {
    Json elements = Json::array();
    for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
        Json item;
        item["name"] = info.name;
        item["kind"] = info.kind;
        item["text"] = info.text;
        item["shown"] = info.shown;
        item["interactable"] = info.interactable;
        item["reachable"] = info.reachable;
        item["rect"] = {{"x", info.min.x},
                        {"y", info.min.y},
                        {"w", info.max.x - info.min.x},
                        {"h", info.max.y - info.min.y}};
        elements.push_back(std::move(item));
    }
    return Json{{"ui", std::move(elements)}};
}
}  // namespace

std::vector<DriverCommand> GameDriverCommands() {
    std::vector<DriverCommand> commands;
    return commands;
}

DriverHooks MakeDriverHooks(engine::Engine& /*engine*/, engine::Platform& platform) {
    DriverHooks hooks;
    hooks.commands = GameDriverCommands();
    hooks.state = [](Json& state) {
        if (const game::GameData* data = LiveGameData()) {
            game::AddGameDataState(*data, state);
        }
        AddCleaningState(state);
        state["screens"] = Screens();
    };
    hooks.ui = DescribeUi;
    hooks.events = [] {
        Json events = Json::array();
        for (engine::OutsideCalls::Entry& entry : engine::Engine::Get().outsideCalls.Take()) {
            events.push_back(std::move(entry));
        }
        return Json{{"events", std::move(events)}};
    };
    hooks.locateUi = [](const std::string& name) { return engine::ui::LocateUi(name); };
    if (!platform.headless()) {
        hooks.screenshot = [](const std::string& file) {
            return engine::Renderer::Get().SaveScreenshot(file);
        };
    }
    return hooks;
}

}  // namespace app
