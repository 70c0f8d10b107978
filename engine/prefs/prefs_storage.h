#pragma once

#include <cstddef>
#include <string>

namespace engine {

// The named blobs of text that a preferences store lives in: files of a folder
// (engine/prefs/file_storage.h) or items of a browser's localStorage (KeyValueStorage). The
// store's own rule (BackedUpPrefsBackend) says which names it uses; a back end only keeps blobs
// under them, whole. Every call that fails says why in `problem` (a phrase that reads after the
// blob's name, or a whole sentence where no name goes first, as each call says).
class PrefsStorage {
public:
    enum class Found { Missing, Good, Unreadable };

    virtual ~PrefsStorage() = default;

    // Before the store `name` is first read: false, with the reason as a sentence, when the
    // storage is known to refuse every write (a read-only folder).
    virtual bool CanWrite(std::string& problem) {
        (void)problem;
        return true;
    }
    // Clears whatever a write cut short left beside the store `name`: its temporary blobs. Only
    // one game uses a store at a time, so those are nobody's.
    virtual void RemoveLeftovers(const std::string& name) = 0;

    // The blob `name` whole into `text`. Missing when nothing stands under the name; Unreadable
    // when something does but cannot be read as a blob of at most `limit` bytes (`problem`, after
    // the name: "is not a regular file").
    virtual Found Read(const std::string& name, size_t limit, std::string& text,
                       std::string& problem) = 0;
    // Whether anything stands under `name`, readable or not.
    virtual bool Exists(const std::string& name) = 0;

    // Puts `text` whole under a fresh temporary name beside `name` (given in `made`), where it
    // stays until it is renamed or removed. On false nothing is left behind and `problem` is a
    // sentence.
    virtual bool Stage(const std::string& name, const std::string& text, std::string& made,
                       std::string& problem) = 0;
    // Puts what `from` holds under `to` in one step, replacing what `to` held; `from` goes. On
    // false both are as they were and `problem` is the reason alone.
    virtual bool Rename(const std::string& from, const std::string& to, std::string& problem) = 0;
    // Makes `to` a copy of `from` (a blob of at most `limit` bytes) in one step; `to` keeps what
    // it held on false (`problem`: a sentence).
    virtual bool Copy(const std::string& from, const std::string& to, size_t limit,
                      std::string& problem) = 0;
    virtual void Remove(const std::string& name) = 0;
    // Makes the renames so far survive a crash or power cut; on false (`problem`: a sentence)
    // they are done but perhaps not lasting.
    virtual bool Flush(std::string& problem) {
        (void)problem;
        return true;
    }
};

}  // namespace engine
