#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/key_value_prefs_backend.h"

namespace engine {

// The page's localStorage: each item is set whole, and when setItem returns every page of the
// origin reads the new item, a reload at once included. Where the browser refuses storage
// (switched off, full, a private window's zero quota), Get and Set say so.
class LocalStorage : public KeyValueStorage {
public:
    std::optional<std::string> Get(const std::string& key, std::string& problem) override;
    bool Set(const std::string& key, const std::string& value, std::string& problem) override;
    void Remove(const std::string& key) override;
    std::vector<std::string> KeysStartingWith(const std::string& prefix) override;
};

}  // namespace engine
