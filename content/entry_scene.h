#pragma once

namespace content {

// Scene 0: the terms of use on a first run, then the game scene; straight on to the game scene
// once they have been accepted.
void BuildEntryScene();

}  // namespace content
