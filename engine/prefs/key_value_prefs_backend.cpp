/*
 * Provides the storage steps on top of a store that can just get, set and remove whole items. With
 * no rename to build on, a text is staged under a temporary name, read back, and then set again
 * under its final name. An empty result from Get means absence when `problem` is empty and a
 * failed read otherwise; Read, Exists and Rename all tell the two apart that way.
 */
#include "engine/prefs/key_value_prefs_backend.h"

namespace engine {

void KeyValueStorage::RemoveLeftovers(const std::string& name) {
    // Stage uses one fixed temporary name and Copy uses none, so a single item can be left over.
    Remove(name + ".tmp");
}

KeyValueStorage::Found KeyValueStorage::Read(const std::string& name, size_t limit,
                                             std::string& text, std::string& problem) {
    std::optional<std::string> item = Get(name, problem);
    if (!item) {
        return problem.empty() ? Found::Missing : Found::Unreadable;
    }
    if (item->size() > limit) {
        problem = "is larger than " + std::to_string(limit) + " bytes";
        return Found::Unreadable;
    }
    text = std::move(*item);
    return Found::Good;
}

// An item that cannot be read may still hold something: only a sure absence is free.
bool KeyValueStorage::Exists(const std::string& name) {
    std::string problem;
    return Get(name, problem) || !problem.empty();
}

bool KeyValueStorage::Stage(const std::string& name, const std::string& text, std::string& made,
                            std::string& problem) {
    made = name + ".tmp";
    if (!Set(made, text, problem)) {
        Remove(made);
        problem = "cannot write " + made + ": " + problem;
        return false;
    }
    // An empty result never equals `text`, so a failed read is caught here as well as a changed
    // one.
    if (Get(made, problem) != text) {
        Remove(made);
        problem = made + " did not read back as written" + (problem.empty() ? "" : ": " + problem);
        return false;
    }
    return true;
}

bool KeyValueStorage::Rename(const std::string& from, const std::string& to, std::string& problem) {
    const std::optional<std::string> item = Get(from, problem);
    if (!item) {
        if (problem.empty()) {
            problem = "there is no item " + from;
        }
        return false;
    }
    if (!Set(to, *item, problem)) {
        return false;
    }
    // The source goes last: if Set fails, the staged text is still there.
    Remove(from);
    return true;
}

bool KeyValueStorage::Copy(const std::string& from, const std::string& to, size_t limit,
                           std::string& problem) {
    std::string text;
    if (Read(from, limit, text, problem) != Found::Good) {
        // Read leaves `problem` unset for a missing item, so the words are supplied here.
        problem = from + " " + (problem.empty() ? "is missing" : problem);
        return false;
    }
    return Set(to, text, problem);
}

KeyValuePrefsBackend::KeyValuePrefsBackend(std::shared_ptr<KeyValueStorage> storage,
                                           std::string name)
    : BackedUpPrefsBackend(std::move(storage), std::move(name)) {}

}  // namespace engine
