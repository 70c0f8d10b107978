#pragma once

#include <filesystem>
#include <string>

#include "engine/prefs/prefs_storage.h"

namespace engine {

// Blobs as files of one folder; a blob's name is its file's path. Every step is one a crash or
// power cut cannot tear:
//   Stage writes a new `<name>.tmp-XXXXXX` and fsyncs it; Copy links the file (or, where the
//   file system has no links, copies it) as a new `<to>.tmp-XXXXXX` and renames that over `to`;
//   Rename is rename(2); Flush fsyncs the folder, which makes the renames lasting.
// Temporary names are made afresh for every write and created exclusively, so a link planted
// under such a name is never followed and two writers never share a file. Only regular files
// are read (a folder, a FIFO, a device or a read error makes the file unreadable; reading never
// blocks).
class FileStorage : public PrefsStorage {
public:
    explicit FileStorage(std::filesystem::path folder);

    bool CanWrite(std::string& problem) override;
    void RemoveLeftovers(const std::string& name) override;
    Found Read(const std::string& name, size_t limit, std::string& text,
               std::string& problem) override;
    bool Exists(const std::string& name) override;
    bool Stage(const std::string& name, const std::string& text, std::string& made,
               std::string& problem) override;
    bool Rename(const std::string& from, const std::string& to, std::string& problem) override;
    bool Copy(const std::string& from, const std::string& to, size_t limit,
              std::string& problem) override;
    void Remove(const std::string& name) override;
    bool Flush(std::string& problem) override;

private:
    std::filesystem::path folder_;
};

}  // namespace engine
