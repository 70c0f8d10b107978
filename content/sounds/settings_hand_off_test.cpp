// Every place that sounds or vibrates agrees on what a missing settings record means: what a
// fresh record holds, sound and vibration on.
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/finish_sounds.h"
#include "content/ui/offer_screens.h"
#include "game/audio/audio_setting.h"
#include "game/audio/audio_setting_gate.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_cues.h"
#include "game/audio/sound_enabler.h"
#include "game/audio/uisfx_manager.h"
#include "game/ui/selling/offer_root_dialogue.h"
#include "tests/support/audio_test_support.h"

namespace content {
namespace {

// One row of the table: `make` edits the game data before any place is built, then `sound` and
// `vibration` say which group of outside calls must appear. `record` is printed when the
// comparison fails.
struct SettingsCase {
    const char* name;  // the test's name
    const char* record;
    std::function<void(game::GameData&)> make;
    bool sound;
    bool vibration;
};

const SettingsCase kSettingsCases[] = {
    {"Fresh", "fresh", [](game::GameData&) {}, true, true},
    {"SettingsGone", "settings object gone after both were switched off",
     [](game::GameData& data) {
         // Both are switched off first, so that a place still going by the old values would stay
         // silent and fail this row, which expects both on.
         data.SetGameSettings(false, false);
         data.gameSettings = nullptr;
         game::AudioSetting::Follow(data);
     },
     true, true},
    {"SettingsGoneThenSoundOff", "settings object gone, then sound switched off as the menu does",
     [](game::GameData& data) {
         data.gameSettings = nullptr;
         // The arguments are vibration, then sound. Vibration is read back through currentSettings
         // while the record is gone, so this row also checks that the fallback value is on.
         data.SetGameSettings(data.currentSettings().vibrate, false);
     },
     false, true},
    {"BothOff", "both off", [](game::GameData& data) { data.SetGameSettings(false, false); }, false,
     false},
};

// Every place that used to look the setting up itself, each made and set off once after the
// record of the case is in place.
class MissingSettingsTest : public game::testing::AudioTest,
                            public ::testing::WithParamInterface<SettingsCase> {
protected:
    // Builds the places, sets each off, then gathers what reached the outside as "kind value"
    // strings. The set drops order and repeats, so the result tells whether a place was heard, not
    // how often.
    std::set<std::string> PlayEveryPlace() {
        MakeSource<game::MusicManager>("Music", "music", false)->musicClips = {Clip("music", 5)};
        MakeSource<game::UISFXManager>("Clicks", "", false)->clickSound = Clip("click", 0.2f);
        MakeSource<game::SoundCues>("Cues", "", false)->successChime = Clip("chime", 0.2f);
        MakeSource<game::SoundEnabler>("Jet", "hiss", true);
        MakeSource<game::AudioSettingGate>("Dirt", "dirt", true);
        engine::GameObject::Create("Finish")->AddComponent<FinishSounds>();
        auto* offers =
            engine::GameObject::Create("Offers")->AddComponent<game::OfferRootDialogue>();
        offers->confettiTemplate = ConfettiTemplate();
        engine::GameObject::Create("Vibration")->AddComponent<game::DeviceVibrationManager>();
        // The MakeSource objects wake only here, after their clips are assigned above, so whatever
        // they do on waking finds those clips in place.
        for (auto* object : dormant_) {
            object->SetActive(true);
        }
        engine.input.PushPrimaryDown({200, 300});  // the spray's finger, on the game view
        Frames(1);
        game::UISFXManager::ClickSound();
        hub->OnFoamComplete();
        PlayFinishSound("pop");
        game::DeviceVibrationManager::Vibrate();
        game::DeviceVibrationManager::TriggerSuccess();
        Frames(12);  // the confetti's pop
        std::set<std::string> heard;
        for (const auto& entry : engine.outsideCalls.Take()) {
            for (const auto& [kind, value] : entry.items()) {
                // Other kinds of outside call are passed over. An entry {"sound": "pop"} becomes
                // "sound pop".
                if (kind == "sound" || kind == "haptic") {
                    heard.insert(kind + " " + value.get<std::string>());
                }
            }
        }
        engine::Destroy(offers->gameObject());  // before its first offer
        return heard;
    }

private:
    // Adds the component last, to an object whose AudioSource already has its clip and loop flag.
    // An empty clip name leaves the source as it is, as for Clicks and Cues, whose clips go on the
    // component itself. A non-empty name needs an object that already carries an AudioSource,
    // since the pointer is used directly.
    template <class T>
    T* MakeSource(const char* name, const char* clip, bool loop) {
        engine::GameObject* object = Dormant(name);
        if (*clip) {
            auto* source = object->GetComponent<engine::AudioSource>();
            source->clip = Clip(clip, 1);
            source->SetLoop(loop);
        }
        dormant_.push_back(object);
        return object->AddComponent<T>();
    }
    std::vector<engine::GameObject*> dormant_;
};

// Sets are compared for equality, so an extra call fails as surely as a missing one: with sound
// off and vibration on, exactly the two haptic entries must come out.
TEST_P(MissingSettingsTest, EveryPlaceSoundsAndVibratesAsTheRecordSays) {
    GetParam().make(data());
    std::set<std::string> expected;
    if (GetParam().sound) {
        // Five of these are the clip names given in PlayEveryPlace and "pop" is the name passed to
        // PlayFinishSound, so a rename there must be repeated here.
        expected.insert({"sound music", "sound click", "sound chime", "sound hiss", "sound dirt",
                         "sound pop", "sound Confetti pop"});
    }
    if (GetParam().vibration) {
        expected.insert({"haptic impact", "haptic success"});
    }
    EXPECT_EQ(PlayEveryPlace(), expected) << GetParam().record;
}

INSTANTIATE_TEST_SUITE_P(Records, MissingSettingsTest, ::testing::ValuesIn(kSettingsCases),
                         [](const ::testing::TestParamInfo<SettingsCase>& row) {
                             // GoogleTest takes only letters, digits and underscores here and
                             // needs each name to be unique, which is why the row's short name is
                             // used and not its `record` text.
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace content
