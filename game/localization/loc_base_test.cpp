/*
 * Checks the localised label components on real objects against a small two-language table. The
 * first tests cover lookup, suffixes, 3D text and the failure line; the last group covers the
 * label whose own scene text serves as its key. Creating a component already triggers its first
 * lookup, so the table must be registered, and the label given its text, beforehand. Log counts
 * tell a failed refresh from a key that is merely missing.
 */
#include "game/localization/loc_base.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/asset_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/world_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/localization/localizable_text.h"
#include "game/localization/localization.h"
#include "tests/support/engine_fixture.h"

namespace game {
namespace {

// "Coins" carries a placeholder in both languages, so the value label can be checked before and
// after a change.
constexpr const char* kTwoKeyTable = R"(<?xml version="1.0"?>
<Localization><Keys>
  <Key name="Start"><EN>START</EN><DE>LOS</DE></Key>
  <Key name="Coins"><EN>{0} COINS</EN><DE>{0} MÜNZEN</DE></Key>
</Keys></Localization>)";

constexpr const char* kWrapped = "txtlocbase = null wrapped";

class LocLabelsTest : public engine::testing::EngineTest {
protected:
    LocLabelsTest() {
        engine.assets.Register(
            "Localization", std::make_shared<engine::TextAsset>(engine::TextAsset{kTwoKeyTable}));
    }
    // The label starts with a text that is not in the table, so a test can tell whether a
    // component has overwritten it.
    engine::GameObject* Labelled(const std::string& shown = "typed") {
        engine::GameObject* object = engine::GameObject::CreateWith<engine::ui::RectTransform>("L");
        object->AddComponent<engine::ui::Text>()->SetText(shown);
        return object;
    }
    static std::string Shown(engine::GameObject* object) {
        return object->GetComponent<engine::ui::Text>()->text();
    }
};

TEST_F(LocLabelsTest, LabelsShowTheirKeysTextAndFollowALanguageChange) {
    engine::GameObject* plain = Labelled();
    plain->AddComponent<LocBase>("Start");
    engine::GameObject* value = Labelled();
    value->AddComponent<LocLabelValue>("Coins", "300");
    engine::GameObject* untouched = Labelled();
    // The default key "key" is not in the table. That is not a failure: the label shows the
    // language and the key joined, "[ENkey]", and no failure line is logged.
    untouched->AddComponent<LocBase>();
    EXPECT_EQ(Shown(plain), "START");
    EXPECT_EQ(Shown(value), "300 COINS");
    EXPECT_EQ(Shown(untouched), "[ENkey] No Text defined");
    // The lower-case name is accepted and selects the DE column.
    Localization::ChangeLanguage("de");
    EXPECT_EQ(Shown(plain), "LOS");
    EXPECT_EQ(Shown(value), "300 MÜNZEN");
    EXPECT_EQ(CountLogged(engine::LogType::Info, kWrapped), 0);
}

TEST_F(LocLabelsTest, ALocLabelLosesItsSuffixOnAChangeUntilItIsEnabledAgain) {
    engine::GameObject* object = Labelled();
    object->AddComponent<LocLabel>("Start", " %");
    // The suffix is here at once because the component is enabled after its first lookup.
    EXPECT_EQ(Shown(object), "START %");
    Localization::ChangeLanguage("DE");
    EXPECT_EQ(Shown(object), "LOS");
    // Switching the object off and on runs OnEnable again, which puts the suffix behind the new
    // translation.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(Shown(object), "LOS %");
}

TEST_F(LocLabelsTest, AMeshTextGetsABlankBeforeItsSuffix) {
    engine::GameObject* object = engine::GameObject::Create("World");
    auto* text = object->AddComponent<engine::WorldText>();
    object->AddComponent<MeshTextLocalization>("Start");
    EXPECT_EQ(text->text, "START ");
    // One component feeds two texts on this object: the world text gets a blank before the suffix,
    // the UI label does not.
    engine::GameObject* both = Labelled();
    auto* worldText = both->AddComponent<engine::WorldText>();
    both->AddComponent<MeshTextLocalization>("Start", "!");
    EXPECT_EQ(worldText->text, "START !");
    EXPECT_EQ(Shown(both), "START!");
}

TEST_F(LocLabelsTest, LabelsWithoutTheirTextLogTheFixedLineAndShowNothing) {
    engine::GameObject* bare = engine::GameObject::CreateWith<engine::ui::RectTransform>("Bare");
    bare->AddComponent<LocLabel>("Start");
    bare->AddComponent<LocLabelValue>("Coins", "1");
    engine::GameObject* flat = Labelled();
    // This object has a UI label but no 3D text, so the lookup succeeds and the refresh still
    // fails.
    flat->AddComponent<MeshTextLocalization>("Start");
    // Two lines come from the bare object's components and one from the missing 3D text.
    EXPECT_EQ(CountLogged(engine::LogType::Info, kWrapped), 3);
    // The UI label beside it still shows the translation once enabled.
    EXPECT_EQ(Shown(flat), "START");
}

TEST_F(LocLabelsTest, ADestroyedLabelIsNotReachedByALaterChange) {
    engine::GameObject* object = Labelled();
    object->AddComponent<LocBase>("Start");
    // Counted while the label is still subscribed, so exactly one listener fewer is expected
    // afterwards.
    const size_t listeners = Localization::OnLanguageChange().ListenerCount();
    engine::Destroy(object);
    // A frame is run so that the destruction has taken effect before the listeners are counted.
    Frames(1);
    EXPECT_EQ(Localization::OnLanguageChange().ListenerCount(), listeners - 1);
    Localization::ChangeLanguage("DE");
    EXPECT_EQ(CountLogged(engine::LogType::Info, kWrapped), 0);
}

TEST_F(LocLabelsTest, ATableThatFailsToLoadLeavesTheLabelsText) {
    // Takes the place of the fixture's table. It must come before the first label, because the
    // first lookup is what loads the table.
    engine.assets.Register("Localization",
                           std::make_shared<engine::TextAsset>(engine::TextAsset{"<broken"}));
    engine::GameObject* object = Labelled("typed");
    object->AddComponent<LocLabel>("Start");
    // The translation is still empty after the failed lookup, so OnEnable leaves the typed text
    // alone too.
    EXPECT_EQ(Shown(object), "typed");
    EXPECT_EQ(CountLogged(engine::LogType::Info, kWrapped), 1);
    // No second load: the next label shows the missing-key text.
    engine::GameObject* next = Labelled("typed");
    next->AddComponent<LocLabel>("Start");
    EXPECT_EQ(Shown(next), "[ENStart] No Text defined");
}

class LocalizableTextTest : public LocLabelsTest {
protected:
    // The text is set before any frame has run, so it is taken as the key and not looked up yet.
    LocalizableText* Made(const std::string& sceneText) {
        engine::GameObject* object = engine::GameObject::CreateWith<engine::ui::RectTransform>("T");
        auto* label = object->AddComponent<LocalizableText>();
        label->SetText(sceneText);
        return label;
    }
};

TEST_F(LocalizableTextTest, TheSceneTextIsTheKeyLookedUpInTheFirstFrame) {
    LocalizableText* label = Made("Start");
    EXPECT_EQ(label->text(), "Start");
    Frames(2);
    EXPECT_EQ(label->text(), "START");
    EXPECT_EQ(label->keyText, "Start");
    // After the first frames a new text is looked up at once, with no frame needed in between.
    label->SetText("Coins");
    EXPECT_EQ(label->text(), "{0} COINS");
    // This text is shown as given and the key is replaced by a marker, so the language change
    // below leaves it alone.
    label->SetNonLocalizableText("42");
    EXPECT_EQ(label->text(), "42");
    EXPECT_EQ(label->keyText, LocalizableText::kNonLocalizable);
    Localization::ChangeLanguage("DE");
    EXPECT_EQ(label->text(), "42");
    // The same characters passed to SetText are a key again, and one the table does not have.
    label->SetText("42");
    EXPECT_EQ(label->text(), "[DE42] No Text defined");
}

TEST_F(LocalizableTextTest, ADisabledLabelKeepsItsTextUntilTheNextChange) {
    LocalizableText* label = Made("Start");
    Frames(2);
    label->gameObject()->SetActive(false);
    // The change happens while the label is off, and enabling it afterwards does not catch up.
    Localization::ChangeLanguage("DE");
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text(), "START");
    // Choosing the language already in use still notifies the labels, which is what brings this
    // one up to date.
    Localization::ChangeLanguage("DE");
    EXPECT_EQ(label->text(), "LOS");
}

}  // namespace
}  // namespace game
