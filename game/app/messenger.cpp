/*
 * Keeps a single Messenger across scene loads, forwards logged exceptions to the MSGR list, and
 * joins that list's lines into text. Awake must claim the instance before OnEnable runs, since
 * OnEnable subscribes that one copy and turns others away.
 */
#include "game/app/messenger.h"

#include "game/app/debug.h"

namespace game {

engine::Ref<Messenger> Messenger::instance;

void Messenger::Awake() {
    if (instance) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    if (MSGR::firstTimeInit) {
        MSGR::firstTimeInit = false;
        MSGR::Init(strsCount, initString);
    }
    const int width = engine::Screen::width();
    // Only a zero-sized Area is replaced: a 1080 by 1920 screen gives 1080 by 960.
    if (Area.width == 0 && Area.height == 0) {
        const int halfHeight = engine::Screen::height() / 2;
        Area = {0, 0, static_cast<float>(width), static_cast<float>(halfHeight)};
    }
    // Multiplying first keeps the integer division from losing the ratio: 30 at width 800 gives
    // 24000 / 540 = 44, whereas 800 / 540 alone would be 1.
    messStyle.fontSize = messStyle.fontSize * width / 540;
}

void Messenger::OnEnable() {
    if (instance.get() != this) {
        return;  // a second copy, on its way out
    }
    logSubscription_ =
        engine().log.Subscribe([this](const engine::LogEntry& entry) { OnException(entry); });
}

void Messenger::OnDisable() {
    // 0 stands for no subscription, as on a copy OnEnable turned away.
    if (logSubscription_ == 0) {
        return;
    }
    engine().log.Unsubscribe(logSubscription_);
    logSubscription_ = 0;
}

void Messenger::OnException(const engine::LogEntry& entry) {
    if (entry.type == engine::LogType::Exception) {
        MSGR::Message(entry.message);
    }
}

std::string Messenger::ResultString() const {
    std::string result;
    const auto& lines = MSGR::messStrs();
    for (int i = 0; i < strsCount && i < static_cast<int>(lines.size()); ++i) {
        result += lines[static_cast<size_t>(i)] + "\n";
    }
    return result;
}

}  // namespace game
