#include "engine/prefs/key_value_prefs_backend.h"

#include <nlohmann/json.hpp>

#include "engine/prefs/file_prefs_backend.h"
#include "engine/prefs/prefs_log.h"

namespace engine {

namespace {

void LogKept(const std::string& key, const std::string& why) {
    std::string message = "preferences: ";
    message += key;
    message += ": ";
    message += why;
    message += "; it is left in place and not overwritten";
    PrefsLogError(message);
}

}  // namespace

KeyValuePrefsBackend::KeyValuePrefsBackend(std::shared_ptr<KeyValueStorage> storage,
                                           std::string name)
    : storage_(std::move(storage)), store_(std::move(name)) {}

KeyValuePrefsBackend::ItemState KeyValuePrefsBackend::ReadItem(
    const std::string& key, PrefsEntries& entries, std::string& problem,
    std::optional<std::string>* text) const {
    problem.clear();
    const std::optional<std::string> item = storage_->Get(key, problem);
    if (text) {
        *text = item;
    }
    if (!item) {
        return problem.empty() ? ItemState::Missing : ItemState::Unreadable;
    }
    if (item->size() > FilePrefsBackend::kMaxFileBytes) {
        problem = "is larger than " + std::to_string(FilePrefsBackend::kMaxFileBytes) + " bytes";
        return ItemState::Unreadable;
    }
    try {
        if (!FilePrefsBackend::Decode(*item, entries)) {
            problem = "is torn or corrupt";
            return ItemState::Unreadable;
        }
    } catch (const std::exception& error) {
        entries.clear();
        problem = std::string("cannot be read: ") + error.what();
        return ItemState::Unreadable;
    }
    return ItemState::Good;
}

bool KeyValuePrefsBackend::KeepAside(const std::string& key, const std::string& text) const {
    const std::string base = key + ".unreadable-" + FilePrefsBackend::UtcStamp();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string target = base;
        if (attempt > 1) {
            target += '-';
            target += std::to_string(attempt);
        }
        std::string problem;
        if (storage_->Get(target, problem) || !problem.empty()) {
            continue;
        }
        if (!storage_->Set(target, text, problem)) {
            LogKept(key, "cannot keep it aside: " + problem);
            return false;
        }
        storage_->Remove(key);
        std::string kept = "preferences: " + key;
        kept += " is kept as ";
        kept += target;
        PrefsLogError(kept);
        return true;
    }
    LogKept(key, "no free name to keep it aside");
    return false;
}

PrefsEntries KeyValuePrefsBackend::Read() {
    // A write cut short leaves its temporary item; only one game uses this storage at a time.
    storage_->Remove(temporaryKey());
    PrefsEntries entries;
    std::string problem;
    std::optional<std::string> text;
    const ItemState store = ReadItem(store_, entries, problem, &text);
    if (store == ItemState::Good) {
        // The next write replaces the backup: a damaged one goes aside first.
        PrefsEntries ignored;
        std::optional<std::string> backupText;
        if (ReadItem(backupKey(), ignored, problem, &backupText) == ItemState::Unreadable) {
            PrefsLogError("preferences: the backup " + backupKey() + " " + problem);
            backupMustStay_ = !backupText || !KeepAside(backupKey(), *backupText);
        }
        return entries;
    }
    if (store == ItemState::Unreadable) {
        PrefsLogError("preferences: the store " + store_ + " " + problem);
        storeMustStay_ = !text || !KeepAside(store_, *text);
    }

    const ItemState kept = ReadItem(backupKey(), entries, problem, &text);
    if (kept == ItemState::Good) {
        PrefsLogWarning("preferences: the store " + store_ +
                        (store == ItemState::Missing ? " is missing" : " is unreadable") +
                        "; using the backup " + backupKey());
        return entries;
    }
    if (kept == ItemState::Unreadable) {
        PrefsLogError("preferences: the backup " + backupKey() + " " + problem);
        backupMustStay_ = !text || !KeepAside(backupKey(), *text);
    }
    return {};
}

std::optional<PrefsEntries> KeyValuePrefsBackend::ReadBackup() {
    PrefsEntries entries;
    std::string problem;
    if (ReadItem(backupKey(), entries, problem) != ItemState::Good) {
        return std::nullopt;
    }
    return entries;
}

bool KeyValuePrefsBackend::Write(const PrefsEntries& entries) {
    if (storeMustStay_) {
        PrefsLogError("preferences not saved: " + store_ +
                      " could not be read nor kept aside, and is not overwritten");
        return false;
    }
    std::string text;
    try {
        text = FilePrefsBackend::Encode(entries);
    } catch (const nlohmann::json::exception& error) {
        PrefsLogError(std::string("preferences not saved: ") + error.what());
        return false;
    }

    // The new text is whole in storage before the store is touched.
    std::string problem;
    const std::string temporary = temporaryKey();
    if (!storage_->Set(temporary, text, problem)) {
        storage_->Remove(temporary);
        PrefsLogError("preferences not saved: cannot write " + temporary + ": " + problem);
        return false;
    }
    if (storage_->Get(temporary, problem) != text) {
        storage_->Remove(temporary);
        PrefsLogError("preferences not saved: " + temporary + " did not read back as written" +
                      (problem.empty() ? "" : ": " + problem));
        return false;
    }
    if (!backupHeld_) {
        KeepBackup();
    }
    if (!storage_->Set(store_, text, problem)) {
        storage_->Remove(temporary);
        PrefsLogError("preferences not saved: cannot replace " + store_ + ": " + problem);
        return false;
    }
    storage_->Remove(temporary);
    backupHeld_ = false;
    return true;
}

// The store about to be replaced is the last good one: it becomes the backup first, so the
// backup is always the store or the one before it. Without a backup the write still goes on.
void KeyValuePrefsBackend::KeepBackup() {
    if (backupMustStay_) {
        return;
    }
    std::string problem;
    const std::optional<std::string> current = storage_->Get(store_, problem);
    if (!current) {
        return;
    }
    if (!storage_->Set(backupKey(), *current, problem)) {
        PrefsLogWarning("preferences: no backup kept this time: " + problem);
    }
}

}  // namespace engine
