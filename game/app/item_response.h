#pragma once

#include <optional>
#include <string>
#include <typeindex>

namespace game {

class ResourceUnorderedItem;

// The answer to a look-up in the resource loader's entry tree.
struct ItemResponse {
    enum class ResponseType { Ok = 0, WrongItemname = 1, NullObject = 2 };

    // "" on success; "NullObject", or "WrongResourceName: " and the first segment no entry had.
    std::string errMsg;
    // The entry found, owned by the tree (which never changes once built); nullptr on failure.
    const ResourceUnorderedItem* data = nullptr;
    // The run-time type of the found entry's asset; nothing on failure.
    std::optional<std::type_index> resourceType;
    ResponseType responseType = ResponseType::NullObject;
};

}  // namespace game
