/*
 * Wraps the record's virtual member check with an error entry; `owner` is read only when the check
 * fails.
 */
#include "game/app/abstract_component_container.h"

#include "game/app/debug.h"

namespace game {

bool AbstractComponentContainer::CheckMembers(const engine::Component* owner) const {
    const bool complete = CheckMembers();
    if (!complete) {
        Debug::LogError("Not All Comps Initialized in " + owner->gameObject()->name, false);
    }
    return complete;
}

}  // namespace game
