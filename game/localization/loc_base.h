#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class WorldText;
}
namespace engine::ui {
class Text;
}

namespace game {

// A component that shows the localised text of `key` on the text label of its object: looked up
// when the component is created and again on every language change. Any failure of a lookup (no
// label on the object, the table failing to load) is logged as "txtlocbase = null wrapped" and
// the label keeps what it showed. The key is given at construction, so that it is there when the
// component is created: AddComponent<LocLabel>("Options").
class LocBase : public engine::Behaviour {
public:
    explicit LocBase(std::string key_ = "key") : key(std::move(key_)) {}

    std::string key;
    // The last text obtained from the table.
    std::string translation;

    // The text label of this object (cached while it exists); nullptr when there is none.
    engine::ui::Text* textComponent();

    // Looks the key up again and shows it.
    virtual void LanguageChanged();

protected:
    void Awake() override;
    // Logs the fixed line of a failed refresh.
    static void LogWrapped();

private:
    void OnLanguageChange() { LanguageChanged(); }
    engine::Ref<engine::ui::Text> _textComponent;
    // Ends with the component, so that a language change never reaches a destroyed label.
    engine::Subscription languageSubscription_;
};

// A LocBase with a fixed suffix shown after the translation whenever the label is enabled. A
// language change shows the new translation alone until the label is next enabled.
class LocLabel : public LocBase {
public:
    explicit LocLabel(std::string key_ = "key", std::string additionalText_ = {})
        : LocBase(std::move(key_)), additionalText(std::move(additionalText_)) {}

    std::string additionalText;

protected:
    void OnEnable() override;
};

// A LocBase that fills the translation's placeholder ("{0}") with `replaceString`.
class LocLabelValue : public LocBase {
public:
    explicit LocLabelValue(std::string key_ = "key", std::string replaceString_ = {})
        : LocBase(std::move(key_)), replaceString(std::move(replaceString_)) {}

    std::string replaceString;

    void LanguageChanged() override;
};

// A LocBase for a 3D text: the text in the world shows the translation, a blank and the suffix;
// when enabled, a UI text label on the same object (if any) shows the translation and the suffix
// with nothing between them.
class MeshTextLocalization : public LocBase {
public:
    explicit MeshTextLocalization(std::string key_ = "key", std::string additionalText_ = {})
        : LocBase(std::move(key_)), additionalText(std::move(additionalText_)) {}

    std::string additionalText;

    // The 3D text of this object (cached while it exists); nullptr when there is none.
    engine::WorldText* meshText();
    void LanguageChanged() override;

protected:
    void OnEnable() override;

private:
    engine::Ref<engine::WorldText> _meshText;
};

}  // namespace game
