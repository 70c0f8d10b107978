#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/background_work.h"
#include "engine/render/sprite.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

// One glyph placed on the screen (or in a text object's plane): its rectangle, y up, and the part
// of the atlas it shows (v from the top).
struct GlyphQuad {
    glm::vec2 min{0};
    glm::vec2 max{0};
    glm::vec2 uvMin{0};
    glm::vec2 uvMax{0};
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    glm::vec2 size{0};  // width of the widest line, height of all lines
    int lineCount = 0;
    // How far a glyph's quad grows on each side to show its outline: in the layout's units, and
    // in the atlas's uv.
    float outlineMargin = 0;
    float outlineMarginUv = 0;
};

// A TrueType font baked into one glyph atlas with stb_truetype: Latin, Latin-1, Latin
// Extended-A, Cyrillic and common punctuation. The atlas is a two-channel texture: each glyph's
// coverage in green and its outline (kOutlineWidth of the font size all round, for a dark rim
// under bold text) in red. Characters it lacks show as '?'.
class Font {
public:
    // The outline's width as a share of the font size.
    static constexpr float kOutlineWidth = 0.06f;

    // Reads and bakes a font file afresh; nullptr with the reason in `error` when it cannot.
    // Baking takes a moment: an engine's FontLibrary keeps what it baked.
    static std::shared_ptr<Font> Load(const std::string& path, float bakedPixelHeight,
                                      std::string& error);
    // The same from any thread: it writes nothing to the log, and packedEveryGlyph() then tells
    // whether some glyphs were left out of a full atlas (which Load warns of).
    static std::shared_ptr<Font> Read(const std::string& path, float bakedPixelHeight,
                                      std::string& error);
    bool packedEveryGlyph() const { return packedEveryGlyph_; }

    // Lays `text` out (UTF-8; '\n' breaks lines) at `fontSize` pixels inside the rectangle
    // [min, max] (y up) with the given alignment. With `wrap`, lines break between words to fit
    // the rectangle's width; a single word wider than that stays whole. Glyphs may reach outside
    // the rectangle when the text does not fit.
    TextLayout Layout(std::string_view text, float fontSize, glm::vec2 min, glm::vec2 max,
                      TextAlignment alignment, bool wrap) const;
    // The size `text` takes on one line per '\n', unwrapped.
    glm::vec2 Measure(std::string_view text, float fontSize) const;

    // The glyph atlas, baked on first use (the outlines take tens of milliseconds): waits for a
    // bake a worker has begun, or bakes it on the calling thread.
    const std::shared_ptr<Texture>& atlas() const;
    // The atlas if it is baked; otherwise starts baking it on a worker thread (where there are
    // threads; elsewhere it bakes it now) and gives nullptr, so that a frame can be drawn
    // without its text rather than wait.
    std::shared_ptr<Texture> atlasIfBaked() const;
    float bakedPixelHeight() const { return bakedHeight_; }

private:
    struct Glyph {
        glm::vec2 uvMin{0}, uvMax{0};
        glm::vec2 offsetMin{0}, offsetMax{0};  // from the pen position, baked pixels, y down
        float advance = 0;
    };
    struct Line {
        std::vector<uint32_t> codepoints;
        float width = 0;  // baked pixels
    };

    const Glyph& Find(uint32_t codepoint) const;
    float Advance(const std::vector<uint32_t>& codepoints) const;
    std::vector<Line> BreakLines(std::string_view text, float maxWidth, bool wrap) const;

    // Until the atlas is baked: the glyphs' coverage and where the packer put them.
    struct Unbaked;
    static Image BakeImage(const Unbaked& unbaked);
    static std::shared_ptr<Texture> Bake(const std::shared_ptr<const Unbaked>& unbaked);
    mutable std::shared_ptr<const Unbaked> unbaked_;  // let go of once baked
    mutable std::mutex bakeMutex_;
    mutable BackgroundJob<std::shared_ptr<Texture>> bake_;
    mutable std::shared_ptr<Texture> atlas_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    float bakedHeight_ = 0;
    bool packedEveryGlyph_ = true;
    float ascent_ = 0;
    float lineHeight_ = 0;
};

// The fonts of one engine, a service: bold for UI text, regular for the rest, and any other
// file a layer above asks for. Each is baked on first use and kept while the engine lives
// (another engine bakes its own: an atlas is a texture its renderer uploads and tracks); a missing
// font is logged once and text is not drawn.
class FontLibrary {
public:
    // Starts reading and packing the bold font on a worker (where there are threads), so that
    // the first Bold() finds it ready, or reads it itself when no worker has begun; from the
    // folders given so far. Call once the back end has said where the fonts are,
    // before the slow part of its start.
    void LoadBoldAhead();
    std::shared_ptr<Font> Bold();
    std::shared_ptr<Font> Regular();
    // The font at `path` baked at `bakedPixelHeight`, baked on the first call for the pair and
    // the same object after; nullptr with the reason in `error` when it cannot be read.
    std::shared_ptr<Font> Load(const std::string& path, float bakedPixelHeight, std::string& error);
    // Looks in `folder` first (a platform back end gives the one beside the program).
    void SearchFirst(std::filesystem::path folder);
    // Where the packaged fonts are: the first folder given that holds them, else the build's.
    std::string FontFolder() const;

private:
    std::vector<std::filesystem::path> folders_;
    std::map<std::pair<std::string, float>, std::shared_ptr<Font>> baked_;
    std::shared_ptr<Font> Get(const char* file, std::shared_ptr<Font>& slot, bool& failed);
    struct Loaded {
        std::string path;
        std::shared_ptr<Font> font;
        std::string error;
    };
    BackgroundJob<Loaded> boldAhead_;
    std::shared_ptr<Font> bold_, regular_;
    bool boldFailed_ = false, regularFailed_ = false;
};

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
