#pragma once

#include "engine/platform/picture_sharing.h"

namespace engine {

// The browser's sharing: the page encodes the picture as PNG itself (canvas.toBlob, off the
// game's thread) and offers the file to the system's share sheet where the browser can share
// files (navigator.canShare({files})), else downloads it. Share returns once the page has the
// pixels; what the player then does with the sheet happens in the page.
class WebPictureSharing : public PictureSharing {
public:
    bool threadSafe() const override { return false; }
    Outcome Share(const Image& image, std::string_view stem) override;
};

}  // namespace engine
