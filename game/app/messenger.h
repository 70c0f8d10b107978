#pragma once

#include <string>

#include "engine/engine.h"

namespace game {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// The settings of the panel text; only the font size is used (scaled to the screen once).
struct TextStyle {
    int fontSize = 30;
};

// Sets up the on-screen message list once per run, feeds it every exception the engine logs,
// and turns it into one block of text. At most one lives; it survives scene loads. Nothing draws
// the panel yet: its settings are kept for when something does.
class Messenger : public engine::Behaviour {
public:
    static engine::Ref<Messenger> instance;

    Rect Area;
    std::string initString = ".";
    int strsCount = 12;
    TextStyle messStyle;
    engine::Event<Messenger*> OnChangeLocalShowFlag;

    // The first strsCount lines of the list, each followed by "\n".
    std::string ResultString() const;
    bool GetlocalShowFlag() const { return localShowFlag; }
    void OnException(const engine::LogEntry& entry);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool localShowFlag = false;
    int logSubscription_ = 0;
};

}  // namespace game
