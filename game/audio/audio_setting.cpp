/*
 * Hands one set of settings on to the systems that act on them: the sound switch, the haptics, the
 * accessibility options, and the interface's motion and text size. Follow gives Apply to the
 * record as its callback, so the values are pushed out rather than polled.
 */
#include "game/audio/audio_setting.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/ui_system.h"
#include "game/app/accessibility.h"
#include "game/app/services.h"
#include "game/state/game_data.h"
#include "packages/haptics/haptics.h"

namespace game {

GameData* AudioSetting::gameData() {
    return Services::gameData();
}

void AudioSetting::Follow(GameData& data) {
    data.FollowSettings(&AudioSetting::Apply);
}

void AudioSetting::Apply(const GameSettings& settings) {
    // Without an engine the sound and interface parts are skipped, while the haptics and
    // accessibility options are still set.
    if (engine::Engine::Exists()) {
        engine::Engine::Get().Service<engine::AudioSystem>().SetEnabled(settings.audio);
    }
    haptics::SetEnabled(settings.vibrate);
    // Any value other than kHapticsLight counts as normal strength.
    haptics::SetStrength(settings.hapticsStrength == GameSettings::kHapticsLight
                             ? haptics::Strength::Light
                             : haptics::Strength::Normal);
    Accessibility options;
    options.leftHanded = settings.leftHanded;
    options.colorSafeBar = settings.colorSafeBar;
    options.reducedMotion = settings.reducedMotion;
    options.largerText = settings.largerText;
    Accessibility::Apply(options);
    if (engine::Engine::Exists()) {
        engine::Engine& running = engine::Engine::Get();
        running.Service<engine::ui::AnimatorMotion>().still = settings.reducedMotion;
        running.Service<engine::ui::UiSystem>().textScale = options.textScale();
    }
}

// With no engine there is no switch to ask, and the sound counts as on.
bool AudioSetting::IsOn() {
    return !engine::Engine::Exists() ||
           engine::Engine::Get().Service<engine::AudioSystem>().enabled();
}

}  // namespace game
