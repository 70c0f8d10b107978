#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
struct Image;

// Where a finished picture goes when the player shares it. On the desktop it is kept as a PNG
// file in a Sudsville folder under the user's pictures folder; the browser's back end installs
// its own, which offers the PNG to the system's share sheet where the browser has one, else
// downloads it.
class PictureSharing {
public:
    struct Outcome {
        std::string file;        // the path written, or the file name the page was given
        std::string error;       // empty on success
        bool savedHere = false;  // `file` is a path on this machine (a notice can say where)
        bool ok() const { return error.empty(); }
    };

    virtual ~PictureSharing() = default;

    // Whether Share may run on a worker thread (it then encodes the picture there too).
    virtual bool threadSafe() const = 0;
    // Hands `image` to the player as a PNG named after `stem` (letters, digits, '-' and '_'
    // are kept, anything else becomes '-').
    virtual Outcome Share(const Image& image, std::string_view stem) = 0;

    // The engine's sharing: the one a back end installed, else the desktop's.
    static PictureSharing& Of(Engine& engine);
};

// The desktop's sharing: the PNG is written under PicturesFolder()/Sudsville, under a name of
// its own that never replaces a file already there (stem.png, stem-2.png, ...). Safe on any
// thread: it reads the environment and the file system only.
class PicturesFolderSharing : public PictureSharing {
public:
    bool threadSafe() const override { return true; }
    Outcome Share(const Image& image, std::string_view stem) override;
};

// The user's pictures folder: XDG_PICTURES_DIR from the environment, else the one
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs) names, else ~/Pictures; relative
// paths are ignored, as the XDG rules ask. Empty when there is no home to start from.
std::filesystem::path PicturesFolder();

// XDG_PICTURES_DIR as a user-dirs.dirs text sets it ("$HOME/Bilder" or an absolute path), with
// $HOME read as `home`; nothing when the text does not set it to something usable.
std::optional<std::filesystem::path> PicturesDirFromUserDirs(std::string_view text,
                                                             const std::filesystem::path& home);

// `stem` with every character but letters, digits, '-' and '_' made '-', never empty.
std::string SafeFileStem(std::string_view stem);

// Writes `bytes` into `folder` as "<stem>.png", or "<stem>-2.png", "<stem>-3.png", ... when that
// name is taken, never replacing a file and never leaving half a file behind. The path written,
// or nothing with the reason in `error`.
std::optional<std::filesystem::path> WriteUniquePng(const std::filesystem::path& folder,
                                                    const std::string& stem,
                                                    const std::vector<unsigned char>& bytes,
                                                    std::string& error);

}  // namespace engine
