#include "engine/platform/web/web_picture_sharing.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/render/sprite.h"

// clang-format off
// The pixels are copied at once: the game's memory may move before the PNG is made. A share that
// the browser refuses (no user gesture any more, no permission) falls back to the download; one
// the player cancels does not.
EM_JS(void, sudsville_share_picture, (const unsigned char* rgba, int width, int height,
                                      const char* name, const char* title), {
    const fileName = UTF8ToString(name);
    const shareTitle = UTF8ToString(title);
    const pixels = new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4).buffer);
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    const download = function(blob) {
        const url = URL.createObjectURL(blob);
        const link = document.createElement('a');
        link.href = url;
        link.download = fileName;
        link.rel = 'noopener';
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    };
    canvas.toBlob(function(blob) {
        if (!blob) {
            console.error('sudsville: the picture could not be made');
            return;
        }
        const file = new File([blob], fileName, {type: 'image/png'});
        if (navigator.canShare && navigator.share && navigator.canShare({files: [file]})) {
            navigator.share({files: [file], title: shareTitle}).catch(function(error) {
                if (!error || error.name !== 'AbortError') {
                    download(blob);
                }
            });
        } else {
            download(blob);
        }
    }, 'image/png');
});
// clang-format on

namespace engine {

PictureSharing::Outcome WebPictureSharing::Share(const Image& image, std::string_view stem) {
    Outcome outcome;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        outcome.error = "the picture is empty";
        return outcome;
    }
    outcome.file = SafeFileStem(stem) + ".png";
    sudsville_share_picture(image.rgba.data(), image.width, image.height, outcome.file.c_str(),
                            "Sudsville");
    return outcome;
}

}  // namespace engine
