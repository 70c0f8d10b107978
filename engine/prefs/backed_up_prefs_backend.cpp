/*
 * Stores preference entries as checksummed JSON through a PrefsStorage, with a backup to fall back
 * on. Both blobs are read through ReadRecord, which turns exceptions into an unreadable result.
 * Read comes first at a start: it moves damaged blobs aside and leaves flags for those it could
 * not move, and Write and KeepBackup obey these flags. A Write without a Read before it runs with
 * both flags clear.
 */
#include "engine/prefs/backed_up_prefs_backend.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/prefs/crc32.h"
#include "engine/prefs/prefs_log.h"

namespace engine {

namespace {

constexpr const char* kFormat = "sudsville-prefs";
// Decode accepts this number alone, so raising it makes stores already written unreadable, and
// Read would then set them aside.
constexpr int kVersion = 1;

std::string Crc32Text(const std::string& text) {
    // zlib's CRC-32, the one SDL_crc32 computed, so stored files keep their checksums.
    const uint32_t crc = Crc32(text);
    // Eight digits and the terminating zero. Leading zeros are kept (0x1a2b gives 00001a2b)
    // because Decode compares the checksums as text.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(crc));
    return hex;
}

}  // namespace

std::string BackedUpPrefsBackend::UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // The stamp counts whole seconds, so one name set aside twice within a second needs the suffix
    // FreeAsideName adds.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string BackedUpPrefsBackend::Encode(const PrefsEntries& entries) {
    const nlohmann::json body(entries);
    nlohmann::json file;
    file["format"] = kFormat;
    file["version"] = kVersion;
    // The checksum covers the compact dump of the entries, not the indented file text. Decode
    // dumps the parsed entries the same way, and the JSON library keeps object keys sorted, so
    // spacing and key order in the file do not affect it.
    file["crc32"] = Crc32Text(body.dump());
    file["entries"] = body;
    return file.dump(1) + "\n";
}

bool BackedUpPrefsBackend::Decode(const std::string& text, PrefsEntries& entries) {
    // With exceptions off, text that does not parse yields a discarded value, which is not an
    // object and fails the next check.
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    if (!file.is_object()) {
        return false;
    }
    const auto format = file.find("format");
    const auto version = file.find("version");
    const auto body = file.find("entries");
    const auto crc = file.find("crc32");
    const auto end = file.end();
    if (format == end || *format != kFormat || version == end || *version != kVersion ||
        body == end || !body->is_object() || crc == end || !crc->is_string()) {
        return false;
    }
    // Checked before the conversion below, which would throw on a value of the wrong type.
    for (const auto& value : *body) {
        if (!value.is_string()) {
            return false;
        }
    }
    if (crc->get<std::string>() != Crc32Text(body->dump())) {
        return false;
    }
    // The caller's entries are untouched until all checks have passed.
    entries = body->get<PrefsEntries>();
    return true;
}

BackedUpPrefsBackend::BackedUpPrefsBackend(std::shared_ptr<PrefsStorage> storage, std::string name)
    : storage_(std::move(storage)), store_(std::move(name)) {}

BackedUpPrefsBackend::Found BackedUpPrefsBackend::ReadRecord(const std::string& name,
                                                             PrefsEntries& entries,
                                                             std::string& problem) const {
    problem.clear();
    try {
        std::string text;
        const Found found = storage_->Read(name, kMaxStoreBytes, text, problem);
        if (found != Found::Good) {
            return found;
        }
        if (!Decode(text, entries)) {
            problem = "is torn or corrupt";
            return Found::Unreadable;
        }
        return Found::Good;
    } catch (const std::exception& error) {
        // The exception may have come halfway through filling the entries, so nothing partial is
        // handed back.
        entries.clear();
        problem = std::string("cannot be read: ") + error.what();
        return Found::Unreadable;
    }
}

std::string BackedUpPrefsBackend::FreeAsideName(const std::string& name) const {
    std::string first = name + ".unreadable-" + UtcStamp();
    if (!storage_->Exists(first)) {
        return first;
    }
    // The name without a number counts as the first, so the numbers run from 2 to 999.
    for (int attempt = 2; attempt < 1000; ++attempt) {
        std::string target = first;
        target += '-';
        target += std::to_string(attempt);
        if (!storage_->Exists(target)) {
            return target;
        }
    }
    return {};
}

// The callers turn a false result into the flag that keeps later writes off this blob.
bool BackedUpPrefsBackend::SetAside(const std::string& name) const {
    const std::string target = FreeAsideName(name);
    if (target.empty()) {
        PrefsLogError("preferences: no free name to move " + name +
                      " aside; it is left in place and not overwritten");
        return false;
    }
    std::string problem;
    if (!storage_->Rename(name, target, problem)) {
        PrefsLogError("preferences: cannot move " + name + " aside: " + problem +
                      "; it is left in place and not overwritten");
        return false;
    }
    PrefsLogError("preferences: " + name + " is kept as " + target);
    return true;
}

PrefsEntries BackedUpPrefsBackend::Read() {
    // Refused writes do not end the read: what is stored is still loaded.
    if (std::string problem; !storage_->CanWrite(problem)) {
        writable_ = false;
        PrefsLogWarning("preferences: " + problem +
                        "; the game plays from what it holds and keeps its progress in memory");
    }
    // Clears the staged text a write cut short can leave behind.
    storage_->RemoveLeftovers(store_);
    PrefsEntries entries;
    std::string problem;
    const Found store = ReadRecord(store_, entries, problem);
    if (store == Found::Good) {
        // The backup is checked even though the store is good, since the next Write would copy
        // over it.
        SetAsideUnreadableBackup();
        return entries;
    }
    if (store == Found::Unreadable) {
        PrefsLogError("preferences: the store " + store_ + " " + problem);
        // Once moved aside, the store's name is free and Write can create it anew.
        storeMustStay_ = !SetAside(store_);
    }

    const std::string backup = backupName();
    const Found kept = ReadRecord(backup, entries, problem);
    if (kept == Found::Good) {
        PrefsLogWarning("preferences: the store " + store_ +
                        (store == Found::Missing ? " is missing" : " is unreadable") +
                        "; using the backup " + backup);
        // The store is now missing or set aside, or else writes are refused. KeepBackup therefore
        // finds nothing to copy on the next Write, and this good backup survives it.
        return entries;
    }
    if (kept == Found::Unreadable) {
        PrefsLogError("preferences: the backup " + backup + " " + problem);
        backupMustStay_ = !SetAside(backup);
    }
    // Neither blob gave entries, as on a first start: the preferences begin empty.
    return {};
}

// Looks without moving anything aside or changing a flag; a missing and an unreadable backup both
// give nothing.
std::optional<PrefsEntries> BackedUpPrefsBackend::ReadBackup() {
    PrefsEntries entries;
    std::string problem;
    if (ReadRecord(backupName(), entries, problem) != Found::Good) {
        return std::nullopt;
    }
    return entries;
}

// The next write replaces the backup; if it is damaged, it goes aside first like any other
// unreadable blob.
void BackedUpPrefsBackend::SetAsideUnreadableBackup() {
    PrefsEntries ignored;
    std::string problem;
    if (ReadRecord(backupName(), ignored, problem) == Found::Unreadable) {
        PrefsLogError("preferences: the backup " + backupName() + " " + problem);
        backupMustStay_ = !SetAside(backupName());
    }
}

bool BackedUpPrefsBackend::Write(const PrefsEntries& entries) {
    // Write never clears this flag, so saving stays refused until a later Read manages to move the
    // store aside.
    if (storeMustStay_) {
        PrefsLogError("preferences not saved: " + store_ +
                      " could not be read nor moved aside, and is not overwritten");
        return false;
    }
    std::string text;
    try {
        // The JSON library throws on strings that are not valid UTF-8; nothing in storage has been
        // touched at this point.
        text = Encode(entries);
    } catch (const nlohmann::json::exception& error) {
        PrefsLogError(std::string("preferences not saved: ") + error.what());
        return false;
    }

    // The new text is whole in storage before the store or its backup is touched.
    std::string staged;
    std::string problem;
    if (!storage_->Stage(store_, text, staged, problem)) {
        PrefsLogError("preferences not saved: " + problem);
        return false;
    }
    // Runs after staging, so a failed stage leaves the backup alone, and before the rename, while
    // the store still holds the old text.
    if (!backupHeld_) {
        KeepBackup();
    }
    if (!storage_->Rename(staged, store_, problem)) {
        // The store still holds the old text, but the backup may already be a copy of it: with
        // store one and backup zero, a failed write of two leaves one in both.
        storage_->Remove(staged);
        PrefsLogError("preferences not saved: cannot replace " + store_ + ": " + problem);
        return false;
    }
    if (!storage_->Flush(problem)) {
        PrefsLogError("preferences written but perhaps not durable: " + problem);
        // The new store is already in place here, yet the write counts as failed, and a held
        // backup stays held for the next try.
        return false;
    }
    backupHeld_ = false;
    writable_ = true;
    return true;
}

// The store about to be replaced is the last good one: it becomes the backup before the new
// store takes its name, so the backup is always the store or the one before it. Without a backup
// the write still goes on.
void BackedUpPrefsBackend::KeepBackup() {
    // On a first write there is no store to copy. After writes of zero, one and two, the store
    // holds two and the backup one.
    if (backupMustStay_ || !storage_->Exists(store_)) {
        return;
    }
    if (std::string problem; !storage_->Copy(store_, backupName(), kMaxStoreBytes, problem)) {
        PrefsLogWarning("preferences: no backup kept this time: " + problem);
    }
}

}  // namespace engine
