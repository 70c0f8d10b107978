#pragma once

namespace content {

// The game scene's sound and vibration: the music, the UI click, the silent holder, the game's
// cues and the vibration manager with the finger-held ticks. Starts making the music tracks in
// the background; the playlist fills (and the first track starts) once they are ready.
void BuildAudio();

}  // namespace content
