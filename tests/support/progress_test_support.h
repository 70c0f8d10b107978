#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/prefs/memory_prefs_backend.h"
#include "engine/prefs/preferences.h"
#include "game/app/game_events_controller.h"
#include "game/app/root/main.h"
#include "game/state/base64.h"
#include "game/state/game_progress_saver.h"
#include "tests/support/engine_fixture.h"

namespace game::testing {

// A quiet engine whose preferences live in a memory store that outlasts a "restart".
class ProgressTest : public engine::testing::EngineTest {
protected:
    ProgressTest() { Restart(); }

    // What a new run would see: fresh preferences over what the last save stored.
    void Restart() { engine.SetService(std::make_shared<engine::Preferences>(backend)); }

    engine::Preferences& prefs() { return engine.Service<engine::Preferences>(); }
    std::string StoredText() { return backend->stored.at(GameProgressSaver::kKey); }

    // The stored document as BSON, read back by the library's own reader.
    nlohmann::ordered_json StoredDocument() {
        return nlohmann::ordered_json::from_bson(*Base64::Decode(StoredText()));
    }
    // Puts `text` under "data" as if an earlier run had stored it.
    void StoreText(const std::string& text) {
        backend->stored[GameProgressSaver::kKey] = text;
        Restart();
    }
    void StoreDocument(const nlohmann::ordered_json& document) {
        StoreText(Base64::Encode(nlohmann::ordered_json::to_bson(document)));
    }

    // A live root with an event hub, as the initializer leaves it.
    GameEventsController& MakeHub() {
        auto* root = engine::GameObject::Create("Main")->AddComponent<Main>();
        root->components = std::make_unique<Main::Components>();
        root->components->gameEventsController = std::make_unique<GameEventsController>();
        return *root->components->gameEventsController;
    }

    int Errors() const {
        int n = 0;
        for (const engine::LogEntry& e : logged) {
            n += e.type == engine::LogType::Error ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<engine::MemoryPrefsBackend> backend =
        std::make_shared<engine::MemoryPrefsBackend>();
};

}  // namespace game::testing
