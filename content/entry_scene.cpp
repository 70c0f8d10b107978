/*
 * Delegates the whole scene to the entry screen's builder.
 */
#include "content/entry_scene.h"

#include "content/ui/dialogs.h"

namespace content {

void BuildEntryScene() {
    BuildEntryScreen();
}

}  // namespace content
