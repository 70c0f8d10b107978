#pragma once

#include <memory>
#include <string>
#include <typeindex>

namespace game {

// A reference to a packaged asset by its registry path, with the asset's run-time type. The
// asset itself is fetched from the engine's registry on first use (running its loader then) and
// kept. An empty reference stands for no asset.
class AssetReference {
public:
    AssetReference() = default;
    AssetReference(std::string path, std::type_index type) : path_(std::move(path)), type_(type) {}

    explicit operator bool() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::type_index type() const { return type_; }

    // The asset; nullptr for an empty reference or one whose asset cannot be had.
    std::shared_ptr<void> Get() const;
    // The asset as a T; nullptr when it is of another type (a sound where a picture was meant).
    template <class T>
    std::shared_ptr<T> As() const {
        if (type_ != std::type_index(typeid(T))) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(Get());
    }

private:
    std::string path_;
    std::type_index type_ = typeid(void);
    mutable std::shared_ptr<void> cached_;
};

}  // namespace game
