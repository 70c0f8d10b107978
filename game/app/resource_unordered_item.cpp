/*
 * Resolves a slash-separated name by recursion: GetItem lowers and trims the name, matches its
 * first segment against the children, and hands the remainder to the match. The recursion ends at
 * an empty name or at the first segment without a match.
 */
#include "game/app/resource_unordered_item.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {
std::string Lower(std::string text) {
    // Going through unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string TrimSlashes(const std::string& text) {
    const size_t begin = text.find_first_not_of('/');
    if (begin == std::string::npos) {
        return "";
    }
    const size_t end = text.find_last_not_of('/');
    return text.substr(begin, end - begin + 1);
}
}  // namespace

ItemResponse ResourceUnorderedItem::GetItem(std::string name) const {
    const std::string trimmed = TrimSlashes(Lower(std::move(name)));
    const size_t slash = trimmed.find('/');
    const std::string first = trimmed.substr(0, slash);
    if (first.empty()) {
        if (!rObject) {
            return {"NullObject", nullptr, std::nullopt, ItemResponse::ResponseType::NullObject};
        }
        // Points into the tree, so the response must not outlive this entry.
        return {"", this, rObject.type(), ItemResponse::ResponseType::Ok};
    }
    const auto child = std::find_if(
        resourceList.begin(), resourceList.end(),
        [&](const ResourceUnorderedItem& c) { return Lower(c.resourceName) == first; });
    if (child == resourceList.end()) {
        return {"WrongResourceName: " + first, nullptr, std::nullopt,
                ItemResponse::ResponseType::WrongItemname};
    }
    // Without the check, npos + 1 would wrap to 0 and pass the whole name on again. For "ui//a"
    // the rest is "/a", whose slash the next call trims.
    const std::string rest = slash == std::string::npos ? "" : trimmed.substr(slash + 1);
    return child->GetItem(rest);
}

}  // namespace game
