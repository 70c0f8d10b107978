#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/ui/text.h"

namespace game {

// A text label whose text is a key: whatever is assigned through SetText is looked up in the
// localisation table and the translation shown, unless it is assigned through
// SetNonLocalizableText. The text typed in when the label is made (its first SetText before its
// first frame, or `keyText` given directly) is its key; it is looked up in the label's first
// frame, once the table has loaded, and again on every language change while the label is
// enabled. A disabled label keeps its text until the next change after it is enabled again.
class LocalizableText : public engine::ui::Text {
public:
    static constexpr const char* kNonLocalizable = "nonlocalizable";

    // The key of the text shown, or "nonlocalizable".
    std::string keyText;

    // Shows Localization::Value(value) and makes `value` the key.
    void SetText(std::string value) override;
    // Shows `value` as it is; later language changes leave it alone.
    void SetNonLocalizableText(std::string value);
    std::string nonlocalizabletext() const { return text(); }

    // Shows the text of `keyText` again.
    void Localize();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void GetLocal();
    bool started_ = false;
    engine::Subscription languageSubscription_;
};

}  // namespace game
