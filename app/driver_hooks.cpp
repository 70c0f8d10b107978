#include "app/driver_hooks.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "content/buildings/dirt_bake.h"
#include "content/buildings/part_clean_feedback.h"
#include "engine/analytics/analytics_service.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_query.h"
#include "game/app/game_flow.h"
#include "game/app/published_screen.h"
#include "game/app/scene_root_container.h"
#include "game/app/services.h"
#include "game/audio/audio_setting.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/player_controller_v2.h"
#include "game/gameplay/progress_bar_root.h"
#include "game/localization/localization.h"
#include "game/state/game_data.h"
#include "game/state/game_data_state.h"
#include "packages/ads/ad_network.h"
#include "packages/paint/paintable_surface.h"

namespace app {

namespace {

// The live progress record: the one the game scene's controller owns; none before the game
// scene's root exists (the entry screen's own copy is not the game's).
const game::GameData* LiveGameData() {
    return game::Services::gameData();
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
    // The building's threshold, and each part's own shares, which its dings follow.
    const auto* control = engine::FindObjectOfType<game::BuildingControl>();
    state["ptintPercent"] = control ? Json(control->ptintPercent) : Json();
    Json parts = Json::object();
    if (const auto* feedback = engine::FindObjectOfType<content::PartCleanFeedback>()) {
        for (const content::PartCleanFeedback::Part& part : feedback->parts) {
            parts[part.name] = {{"r", feedback->Share(part, 0)}, {"g", feedback->Share(part, 1)}};
        }
    }
    state["parts"] = std::move(parts);
    // Whether the building draws its dirty layer from its bake now (a headless run never bakes).
    const auto* bake = engine::FindObjectOfType<content::DirtBake>();
    state["dirtBaked"] = bake ? Json(bake->drawsBaked()) : Json();
    const game::GameFlow* flow = game::Services::gameFlow();
    state["controls"] = flow && flow->IsControlsActive();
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

// The open screens and dialogs, one object each keyed by its kind, with the values a player reads
// on it, as each screen publishes them: {"offer": {...}}, {"map": {"district": 1}},
// {"advert": {"kind": "rewarded"}}, ...
Json Screens(engine::Engine& engine) {
    return game::PublishedScreen::Describe(engine.world);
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

namespace {

// `ads MODE`, `ads instant on|off`, `ads latency S`: the advert network from now on.
std::optional<Json> RunAds(const DriverArgs& args) {
    ads::Settings& settings = ads::AdNetwork::Instance().settings;
    std::optional<std::string> problem;
    if (args.size() == 1) {
        problem = settings.Set("mode", args[0]);
    } else if (args.size() == 2 && (args[0] == "instant" || args[0] == "latency")) {
        problem = settings.Set(args[0], args[1]);
    } else {
        problem =
            "ads takes a mode (watch, watch-hidden-first, skip, nofill, faildisplay), "
            "instant on|off, or latency S";
    }
    if (problem) {
        throw DriverError{*problem};
    }
    return std::nullopt;
}

// `build D B`: building D_B in place of the one on the platform, as the map would start it.
std::optional<Json> RunBuild(const DriverArgs& args) {
    const long long district = args.Integer(0);
    const long long building = args.Integer(1);
    if (district < 1 || district > 12 || building < 1 || building > 6) {
        throw DriverError{"build takes a district from 1 to 12 and a building from 1 to 6"};
    }
    game::GameFlow* flow = game::Services::gameFlow();
    game::SceneRootContainer* anchors = game::SceneRootContainer::Instance();
    if (!flow || !anchors || !anchors->objectPositions().buildingsRoot) {
        throw DriverError{"build needs the game scene"};
    }
    engine::Transform* buildingsRoot = anchors->objectPositions().buildingsRoot;
    for (int i = 0; i < buildingsRoot->childCount(); ++i) {
        engine::Destroy(buildingsRoot->GetChild(i)->gameObject());
    }
    // Gone before the new one arrives, so nothing finds two buildings. Driver lines run between
    // frames, where the frame step itself would have flushed them.
    args.engine().FinishDestroysBetweenFrames();
    flow->ConstructBuilding(static_cast<int>(district), static_cast<int>(building));
    return std::nullopt;
}

// `analytics accept` / `analytics refuse RESULT`: whether the engine's analytics service takes
// events from now on.
std::optional<Json> RunAnalytics(const DriverArgs& args) {
    auto& service = args.engine().Service<engine::AnalyticsService>();
    if (args.size() == 1 && args[0] == "accept") {
        service.refuseWith.reset();
        return std::nullopt;
    }
    if (args.size() == 2 && args[0] == "refuse") {
        const auto result = engine::AnalyticsResultNamed(args[1]);
        if (!result || *result == engine::AnalyticsResult::Ok) {
            throw DriverError{"unknown analytics result " + args[1] +
                              " (NotInitialized, AnalyticsDisabled, TooManyRequests, ...)"};
        }
        service.refuseWith = result;
        return std::nullopt;
    }
    throw DriverError{"analytics takes accept, or refuse RESULT"};
}

// `settings VIBRATE AUDIO` (each on or off): what the options menu's switches store.
void AddSettingsCommand(std::vector<DriverCommand>& commands) {
    auto parse = [](const std::string& word) {
        if (word != "on" && word != "off") {
            throw DriverError{"settings takes on or off, not " + word};
        }
        return word == "on";
    };
    commands.push_back({"settings", "VIBRATE AUDIO", 2,
                        "switch vibration and audio on or off, as the options menu does",
                        [parse](const DriverArgs& args) -> std::optional<Json> {
                            const bool vibrate = parse(args[0]);
                            const bool audio = parse(args[1]);
                            game::GameData* data = game::AudioSetting::gameData();
                            if (!data) {
                                throw DriverError{"no progress record yet"};
                            }
                            data->SetGameSettings(vibrate, audio);
                            return std::nullopt;
                        }});
}

// `option NAME VALUE`: one setting of the options panel's second page, stored as the panel
// stores it.
void AddOptionCommand(std::vector<DriverCommand>& commands) {
    commands.push_back(
        {"option", "NAME VALUE", 2,
         "set an accessibility option, as the options panel does (stored): leftHanded, "
         "colorSafeBar, reducedMotion or largerText on|off; haptics off|light|normal",
         [](const DriverArgs& args) -> std::optional<Json> {
             game::GameData* data = game::AudioSetting::gameData();
             if (!data) {
                 throw DriverError{"no progress record yet"};
             }
             game::GameSettings settings = data->currentSettings();
             const std::string& name = args[0];
             const std::string& value = args[1];
             if (name == "haptics") {
                 const std::vector<std::string> levels = {"off", "light", "normal"};
                 const auto level = std::find(levels.begin(), levels.end(), value);
                 if (level == levels.end()) {
                     throw DriverError{"haptics takes off, light or normal, not " + value};
                 }
                 settings.SetHapticsLevel(static_cast<int>(level - levels.begin()));
                 data->SetGameSettings(settings);
                 return std::nullopt;
             }
             const std::pair<const char*, bool game::GameSettings::*> switches[] = {
                 {"leftHanded", &game::GameSettings::leftHanded},
                 {"colorSafeBar", &game::GameSettings::colorSafeBar},
                 {"reducedMotion", &game::GameSettings::reducedMotion},
                 {"largerText", &game::GameSettings::largerText},
             };
             for (const auto& [known, member] : switches) {
                 if (name == known) {
                     if (value != "on" && value != "off") {
                         std::string message = name;
                         message += " takes on or off, not ";
                         message += value;
                         throw DriverError{message};
                     }
                     settings.*member = value == "on";
                     data->SetGameSettings(settings);
                     return std::nullopt;
                 }
             }
             throw DriverError{"unknown option " + name +
                               " (leftHanded, colorSafeBar, reducedMotion, largerText, haptics)"};
         }});
}

}  // namespace

// `language CODE`: every label switches to the table's language CODE (any case), as the options
// panel's choice does, without storing it.
std::optional<Json> RunLanguage(const DriverArgs& args) {
    try {
        game::Localization::Init(false);
    } catch (const std::runtime_error&) {
        // Logged by the load; no language to switch to.
    }
    const auto upper = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    };
    const std::vector<std::string> languages = game::Localization::Languages();
    std::string known;
    for (const std::string& language : languages) {
        if (upper(language) == upper(args[0])) {
            game::Localization::ChangeLanguage(language);
            return std::nullopt;
        }
        known += (known.empty() ? "" : ", ") + language;
    }
    throw DriverError{"language takes one of the table's languages: " +
                      (known.empty() ? std::string("none loaded") : known)};
}

std::vector<DriverCommand> GameDriverCommands() {
    std::vector<DriverCommand> commands;
    AddSettingsCommand(commands);
    AddOptionCommand(commands);
    commands.push_back({"ads", "MODE", DriverCommand::kRestOfLine,
                        "adverts from now on: watch, watch-hidden-first, skip, nofill, "
                        "faildisplay; also ads instant on|off, ads latency S",
                        RunAds});
    commands.push_back({"build", "D B", 2,
                        "put building D_B on the platform in place of the current one", RunBuild});
    commands.push_back({"analytics", "accept|refuse R", DriverCommand::kRestOfLine,
                        "the engine's analytics service takes events, or refuses them with R",
                        RunAnalytics});
    commands.push_back({"language", "CODE", 1,
                        "switch every label to language CODE (EN, DE, FR, ES, PT-BR, RU)",
                        RunLanguage});
    return commands;
}

DriverHooks MakeDriverHooks(engine::Engine& engine, engine::Platform& platform) {
    DriverHooks hooks;
    hooks.commands = GameDriverCommands();
    hooks.state = [&engine](Json& state) {
        if (const game::GameData* data = LiveGameData()) {
            game::AddGameDataState(*data, state);
        }
        AddCleaningState(state);
        state["screens"] = Screens(engine);
        state["language"] = game::Localization::Language();
    };
    hooks.ui = DescribeUi;
    hooks.events = [&engine] {
        Json events = Json::array();
        for (engine::OutsideCalls::Entry& entry : engine.outsideCalls.Take()) {
            events.push_back(std::move(entry));
        }
        return Json{{"events", std::move(events)}};
    };
    hooks.locateUi = [](const std::string& name) { return engine::ui::LocateUi(name); };
    if (!platform.headless()) {
        hooks.screenshot = [&engine](const std::string& file) {
            return engine::Renderer::Of(engine).SaveScreenshot(file);
        };
    }
    return hooks;
}

}  // namespace app
