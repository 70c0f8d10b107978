/*
 * Turns a TrueType file into glyph metrics and an atlas, and lays text out as textured quads.
 * Reading and packing come first and give all that layout needs; the costly outline pass is put
 * off until the atlas is asked for, on a worker or on the caller's thread. Layout decodes UTF-8,
 * breaks it into lines measured in baked pixels, then scales to the font size asked for. The
 * library keeps one font per path and height, and can fetch the bold one ahead on a worker, whose
 * result is taken in by the first call that wants it.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/log.h"
#include "engine/platform/platform.h"

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#ifndef SUDSVILLE_FONT_DIR
#define SUDSVILLE_FONT_DIR ""
#endif

namespace engine {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;
constexpr int kAtlasSize = 1024;
// Texels each glyph's outline may reach past its box (the outline's width, rounded up, and one
// for the bilinear filter), and the gap the packer leaves between boxes: twice that, so one
// glyph's grown quad never shows a neighbour's outline.
constexpr int kOutlineMargin = 4;
constexpr int kGlyphGap = 2 * kOutlineMargin;

// A run of consecutive codepoints, from first to first + count - 1: {32, 95} covers 32 to 126.
struct Range {
    int first;
    int count;
};
// ASCII; Latin-1 and Latin Extended-A; Cyrillic; quotes, dashes, bullet, ellipsis; euro.
constexpr Range kRanges[] = {{32, 95},     {160, 224},  {0x400, 0x60},
                             {0x2013, 20}, {0x20AC, 1}, {0xFFFD, 1}};

// The coverage at a point of the atlas (texel centres at +0.5), filtered as the GPU does; none
// outside.
float Coverage(const std::vector<unsigned char>& coverage, float x, float y) {
    // Shifting by half a texel puts texel centres on whole numbers: x = 10.5 reads texel 10 alone,
    // while x = 10.75 mixes three quarters of texel 10 with a quarter of texel 11.
    const float u = x - 0.5f;
    const float v = y - 0.5f;
    // Floor, not a plain cast, which rounds towards zero: at u = -0.5 the left neighbour must be
    // -1, or tx would turn negative and the blend would run past its ends.
    const int x0 = static_cast<int>(std::floor(u));
    const int y0 = static_cast<int>(std::floor(v));
    const float tx = u - static_cast<float>(x0);
    const float ty = v - static_cast<float>(y0);
    const auto at = [&](int cx, int cy) {
        if (cx < 0 || cy < 0 || cx >= kAtlasSize || cy >= kAtlasSize) {
            return 0.0f;
        }
        return static_cast<float>(coverage[static_cast<size_t>(cy) * kAtlasSize + cx]) / 255;
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

// The outline of every glyph, for the atlas's red channel: what eight copies of the glyph
// pushed `width` texels out towards the compass points would cover when blended one over
// another, so an outlined glyph is one quad instead of nine. Only the glyphs' boxes grown by the
// margin hold any.
std::vector<unsigned char> Outline(const std::vector<unsigned char>& coverage,
                                   const std::vector<std::vector<stbtt_packedchar>>& packed,
                                   float width) {
    static const glm::vec2 kDirections[] = {{1, 0},          {-1, 0},         {0, 1},
                                            {0, -1},         {0.71f, 0.71f},  {-0.71f, 0.71f},
                                            {0.71f, -0.71f}, {-0.71f, -0.71f}};
    std::vector<unsigned char> outline(coverage.size(), 0);
    for (const std::vector<stbtt_packedchar>& range : packed) {
        for (const stbtt_packedchar& p : range) {
            // Clamped because a box near the atlas's edge can grow past it, and the loops below
            // index the outline directly.
            const int x0 = std::max(0, p.x0 - kOutlineMargin);
            const int y0 = std::max(0, p.y0 - kOutlineMargin);
            const int x1 = std::min(kAtlasSize, p.x1 + kOutlineMargin);
            const int y1 = std::min(kAtlasSize, p.y1 + kOutlineMargin);
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    // The share still uncovered after each copy. Two copies of coverage 0.5 leave
                    // 0.5 * 0.5 = 0.25, so the texel holds 0.75, stored as 191; the order of the
                    // copies makes no difference.
                    float clear = 1;
                    for (const glm::vec2& d : kDirections) {
                        // Reading at the point minus the offset is the same as moving the glyph by
                        // plus the offset. The diagonals use 0.71, about one over the square root
                        // of two, so they reach as far as the straight directions.
                        clear *= 1 - Coverage(coverage, static_cast<float>(x) + 0.5f - d.x * width,
                                              static_cast<float>(y) + 0.5f - d.y * width);
                    }
                    outline[static_cast<size_t>(y) * kAtlasSize + x] =
                        static_cast<unsigned char>(std::lround((1 - clear) * 255));
                }
            }
        }
    }
    return outline;
}

// In one read of its whole size: a font is most of a megabyte, which a byte-by-byte copy takes a
// millisecond or two over.
bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes) {
    // Opened at the end so that tellg gives the size; the seek below must then rewind before the
    // read. An empty file or a failed open counts as unreadable.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0 || !in.seekg(0)) {
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // A read that stops short fails too, so the caller does not parse a buffer with a zero-filled
    // tail.
    return in.gcount() == size;
}

}  // namespace

// What the outline pass needs from the packing step. It is shared and constant once filled, so a
// worker can read it without a lock and keep it alive by itself.
struct Font::Unbaked {
    std::vector<unsigned char> coverage;  // kAtlasSize x kAtlasSize
    std::vector<std::vector<stbtt_packedchar>> packed;
    float outlineWidth = 0;
};

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    // Enough for any input: each turn of the loop adds one codepoint and uses up at least one
    // byte.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's top bits tell how many bytes follow: 110 one, 1110 two, 11110 three.
        // Anything else, a stray continuation byte included, gives -1.
        const int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The bounds check comes before the bytes are read, so a sequence cut off by the end of
        // the text costs one replacement for its lead byte.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: 5, 4 or 3 of them for one, two or three following
        // bytes. For E2 82 AC that is 2, then 0x82, then 0x20AC as each byte adds six bits.
        uint32_t cp = c & (0x3Fu >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = ok && (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        out.push_back(ok ? cp : kReplacement);
        // After a bad continuation only the lead byte is skipped, so the bytes behind it get their
        // own chance: E2 28 A1 gives U+FFFD, '(' and U+FFFD.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

std::shared_ptr<Font> Font::Load(const std::string& path, float bakedPixelHeight,
                                 std::string& error) {
    std::shared_ptr<Font> font = Read(path, bakedPixelHeight, error);
    if (font && !font->packedEveryGlyph()) {
        Log::Warning("font " + path + ": some glyphs did not fit the atlas");
    }
    return font;
}

std::shared_ptr<Font> Font::Read(const std::string& path, float bakedPixelHeight,
                                 std::string& error) {
    std::vector<unsigned char> ttf;
    if (!ReadFile(path, ttf)) {
        error = "cannot read the font " + path;
        return nullptr;
    }
    // stb_truetype reads the tables wherever the header points; a file that is no font at all
    // (no sfnt header: offset -1) must not reach it.
    const int offset = ttf.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    stbtt_fontinfo info;
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }

    std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack{};
    stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, kGlyphGap, nullptr);
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    // The entries are sized in full before the next loop takes pointers into them. They start
    // zeroed, so a glyph that does not fit the atlas keeps no width and no advance, and draws as
    // nothing.
    for (const Range& r : kRanges) {
        packed.emplace_back(static_cast<size_t>(r.count));
    }
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range range{};
        range.font_size = bakedPixelHeight;
        range.first_unicode_codepoint_in_range = kRanges[i].first;
        range.num_chars = kRanges[i].count;
        range.chardata_for_range = packed[i].data();
        ranges.push_back(range);
    }
    // Zero means that at least one glyph found no room. The font is still usable, so this is
    // recorded for the caller to report rather than treated as a failure.
    const int packedAll =
        stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);

    auto font = std::shared_ptr<Font>(new Font());
    font->packedEveryGlyph_ = packedAll != 0;
    font->bakedHeight_ = bakedPixelHeight;
    // The same scale the packer derives from font_size, so the line metrics agree with the glyphs'
    // boxes and advances.
    const float scale = stbtt_ScaleForPixelHeight(&info, bakedPixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * scale;
    // The descent is negative below the baseline, so subtracting it adds to the height: 1900, -480
    // and 0 font units make 2380 before scaling.
    font->lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
    const float inv = 1.0f / kAtlasSize;
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        for (int k = 0; k < kRanges[i].count; ++k) {
            const stbtt_packedchar& p = packed[i][static_cast<size_t>(k)];
            Glyph g;
            g.uvMin = glm::vec2(p.x0, p.y0) * inv;
            g.uvMax = glm::vec2(p.x1, p.y1) * inv;
            g.offsetMin = {p.xoff, p.yoff};
            g.offsetMax = {p.xoff2, p.yoff2};
            g.advance = p.xadvance;
            font->glyphs_[static_cast<uint32_t>(kRanges[i].first + k)] = g;
        }
    }

    // Moved only now, when the packer and the glyph loop are done with both. The file's bytes are
    // freed on return, as nothing kept points into them.
    auto unbaked = std::make_shared<Unbaked>();
    unbaked->coverage = std::move(coverage);
    unbaked->packed = std::move(packed);
    // In texels: 0.06 * 48 = 2.88, which rounds up to 3 and with one for the filter fills
    // kOutlineMargin. Baked heights above 50 would need a wider margin.
    unbaked->outlineWidth = kOutlineWidth * bakedPixelHeight;
    font->unbaked_ = std::move(unbaked);
    return font;
}

Image Font::BakeImage(const Unbaked& unbaked) {
    const std::vector<unsigned char>& coverage = unbaked.coverage;
    const std::vector<unsigned char> outline =
        Outline(coverage, unbaked.packed, unbaked.outlineWidth);
    Image image;  // red and green alone
    image.width = image.height = kAtlasSize;
    // Two bytes a texel, outline then coverage, despite the field's name; Bake sets the texture's
    // channels to match.
    image.rgba.resize(coverage.size() * 2);
    for (size_t i = 0; i < coverage.size(); ++i) {
        image.rgba[i * 2] = outline[i];
        image.rgba[i * 2 + 1] = coverage[i];
    }
    return image;
}

std::shared_ptr<Texture> Font::Bake(const std::shared_ptr<const Unbaked>& unbaked) {
    // Only the GPU keeps the atlas once it is uploaded; the coverage stays to bake it again.
    auto atlas =
        Texture::Redrawable(kAtlasSize, kAtlasSize, [unbaked] { return BakeImage(*unbaked); });
    atlas->SetChannels(Texture::Channels::RedGreen);
    atlas->image();  // baked now, on the thread that bakes
    return atlas;
}

// A poll meant to be repeated: the first call starts the job, later ones return nullptr while it
// is pending, and the one that finds it finished stores the atlas. The lock keeps two callers from
// starting two bakes.
std::shared_ptr<Texture> Font::atlasIfBaked() const {
    const std::scoped_lock lock(bakeMutex_);
    if (atlas_) {
        return atlas_;
    }
    if (!bake_.valid()) {
        // The browser build has no threads: there the atlas is baked here and now.
        bake_ = BackgroundWorkers::Usual().Run([unbaked = unbaked_] { return Bake(unbaked); });
    }
    if (bake_.pending()) {
        return nullptr;
    }
    // The job and the font's share of the coverage are dropped together, since atlas_ is tested
    // first from now on. The texture's redraw function holds its own share.
    atlas_ = bake_.Get();
    bake_ = {};
    unbaked_ = nullptr;
    return atlas_;
}

// Waits with the lock held, which cannot deadlock because Bake is static and does not take it; a
// concurrent atlasIfBaked() waits as well. The reference returned stays good while the font lives,
// as atlas_ is not replaced once set.
const std::shared_ptr<Texture>& Font::atlas() const {
    const std::scoped_lock lock(bakeMutex_);
    if (!atlas_) {
        atlas_ = bake_.valid() ? bake_.Get() : Bake(unbaked_);
        bake_ = {};
        unbaked_ = nullptr;
    }
    return atlas_;
}

const Font::Glyph& Font::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) {
        // '?' lies in the first range and each codepoint of the ranges gets an entry, so this
        // lookup succeeds.
        it = glyphs_.find('?');
    }
    return it->second;
}

float Font::Advance(const std::vector<uint32_t>& codepoints) const {
    float width = 0;
    for (uint32_t cp : codepoints) {
        width += Find(cp).advance;
    }
    return width;
}

// Widths here, maxWidth included, are in baked pixels. It starts with one empty line, so empty
// text still counts as a line, and "a\nb\n\nc" gives four.
std::vector<Font::Line> Font::BreakLines(std::string_view text, float maxWidth, bool wrap) const {
    std::vector<Line> lines(1);
    const std::vector<uint32_t> codepoints = DecodeUtf8(text);
    size_t i = 0;
    while (i < codepoints.size()) {
        if (codepoints[i] == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // The next word with the spaces before it.
        size_t end = i;
        while (end < codepoints.size() && codepoints[end] == ' ') {
            ++end;
        }
        while (end < codepoints.size() && codepoints[end] != ' ' && codepoints[end] != '\n') {
            ++end;
        }
        std::vector<uint32_t> piece(codepoints.begin() + static_cast<long>(i),
                                    codepoints.begin() + static_cast<long>(end));
        const float pieceWidth = Advance(piece);
        Line* line = &lines.back();
        // The first word on a line is placed whatever its width, so an overlong word stays whole
        // and does not leave an empty line before it.
        if (wrap && !line->codepoints.empty() && line->width + pieceWidth > maxWidth) {
            lines.emplace_back();
            // Adding a line may move the vector's storage, so the old pointer must not be used
            // again.
            line = &lines.back();
            // The spaces that led up to the word are dropped at a break: "ab cd" splits into "ab"
            // and " cd", and the second line starts at the c.
            piece.erase(piece.begin(), std::find_if(piece.begin(), piece.end(),
                                                    [](uint32_t c) { return c != ' '; }));
        }
        line->codepoints.insert(line->codepoints.end(), piece.begin(), piece.end());
        // Measured afresh because the piece may have lost its spaces since pieceWidth was taken.
        line->width = Advance(line->codepoints);
        i = end;
    }
    return lines;
}

TextLayout Font::Layout(std::string_view text, float fontSize, glm::vec2 min, glm::vec2 max,
                        TextAlignment alignment, bool wrap) const {
    TextLayout layout;
    // Also keeps a zero scale out of the division below. The layout returned has no glyphs and a
    // line count of 0.
    if (fontSize <= 0) {
        return layout;
    }
    const float scale = fontSize / bakedHeight_;
    // The rectangle's width is brought into baked pixels: at font size 24 baked at 48 the scale is
    // 0.5, so 400 units allow 800.
    const std::vector<Line> lines = BreakLines(text, (max.x - min.x) / scale, wrap);
    // The values run row by row in threes: 5 gives column 2 and row 1, middle right.
    const int a = static_cast<int>(alignment);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    const float height = static_cast<float>(lines.size()) * lineHeight_ * scale;
    // The upper edge of the whole block. For the middle row with min 100, max 300 and height 40 it
    // is 220, so the text spans 180 to 220 around the centre, 200.
    const float top = row == 0   ? max.y
                      : row == 1 ? (min.y + max.y + height) * 0.5f
                                 : min.y + height;
    layout.lineCount = static_cast<int>(lines.size());
    layout.outlineMargin = kOutlineMargin * scale;
    layout.outlineMarginUv = static_cast<float>(kOutlineMargin) / kAtlasSize;
    layout.size.y = height;
    for (size_t l = 0; l < lines.size(); ++l) {
        const float width = lines[l].width * scale;
        layout.size.x = std::max(layout.size.x, width);
        float pen = column == 0   ? min.x
                    : column == 1 ? (min.x + max.x - width) * 0.5f
                                  : max.x - width;
        const float baseline = top - (ascent_ + static_cast<float>(l) * lineHeight_) * scale;
        for (uint32_t cp : lines[l].codepoints) {
            const Glyph& g = Find(cp);
            // Glyphs without a visible box get no quad, but the pen still moves on below, so the
            // gap remains.
            if (g.offsetMax.x > g.offsetMin.x && cp != ' ') {
                GlyphQuad q;
                // Offsets run y down and the layout y up, so the larger offset gives the lower
                // edge. With baseline 100, scale 0.5 and offsets -35 to 0, the quad spans 100 to
                // 117.5.
                q.min = {pen + g.offsetMin.x * scale, baseline - g.offsetMax.y * scale};
                q.max = {pen + g.offsetMax.x * scale, baseline - g.offsetMin.y * scale};
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                layout.glyphs.push_back(q);
            }
            pen += g.advance * scale;
        }
    }
    return layout;
}

glm::vec2 Font::Measure(std::string_view text, float fontSize) const {
    const float scale = fontSize / bakedHeight_;
    // The width limit of 0 has no effect, as wrapping is off.
    const std::vector<Line> lines = BreakLines(text, 0, false);
    float width = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
    }
    return {width * scale, static_cast<float>(lines.size()) * lineHeight_ * scale};
}

void FontLibrary::SearchFirst(std::filesystem::path folder) {
    // Put in front, so the folder given last is searched first.
    folders_.insert(folders_.begin(), std::move(folder));
}

std::string FontLibrary::FontFolder() const {
    for (const std::filesystem::path& folder : folders_) {
        std::error_code ec;
        // One file stands for the whole set. With the error code, a folder that cannot be examined
        // counts as lacking it instead of throwing.
        if (!folder.empty() && std::filesystem::exists(folder / "DejaVuSans-Bold.ttf", ec)) {
            return folder.string();
        }
    }
    return SUDSVILLE_FONT_DIR;
}

namespace {
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
constexpr float kBakedHeight = 48;
}  // namespace

// The slot and the flag belong to the calling accessor. Once the flag is set, later calls return
// the empty slot without touching the disk or logging again.
std::shared_ptr<Font> FontLibrary::Get(const char* file, std::shared_ptr<Font>& slot,
                                       bool& failed) {
    if (slot || failed) {
        return slot;
    }
    std::string error;
    slot = Load(FontFolder() + "/" + file, kBakedHeight, error);
    if (!slot) {
        failed = true;
        Log::Error("text will not be drawn: " + error);
    }
    return slot;
}

std::shared_ptr<Font> FontLibrary::Load(const std::string& path, float bakedPixelHeight,
                                        std::string& error) {
    // The lookup adds an empty entry when the pair is new. A failed load leaves it empty, so
    // another call with the same pair tries again.
    std::shared_ptr<Font>& baked = baked_[{path, bakedPixelHeight}];
    if (!baked) {
        baked = Font::Load(path, bakedPixelHeight, error);
    }
    return baked;
}

void FontLibrary::LoadBoldAhead() {
    if (bold_ || boldFailed_ || boldAhead_.valid()) {
        return;
    }
    const std::string path = FontFolder() + "/" + kBoldFile;
    // At the usual priority: the first text waits for it a few frames on, and once the worker
    // has begun, the waiter cannot take it over; at the lowest, a machine kept busy by other
    // programs drew that wait out to seconds.
    boldAhead_ = BackgroundWorkers::Usual().Run([path] {
        Loaded loaded;
        loaded.path = path;
        loaded.font = Font::Read(path, kBakedHeight, loaded.error);
        return loaded;
    });
}

std::shared_ptr<Font> FontLibrary::Bold() {
    if (boldAhead_.valid()) {
        const Loaded loaded = boldAhead_.Get();
        // Cleared so that the result is taken in once; later calls go straight to Get.
        boldAhead_ = {};
        if (!bold_ && !boldFailed_) {
            bold_ = loaded.font;
            boldFailed_ = !bold_;
            if (bold_) {
                // Entered in the shared map as well, so that Load with this path and height
                // returns this same object instead of baking a second.
                baked_[{loaded.path, kBakedHeight}] = bold_;
                if (!bold_->packedEveryGlyph()) {
                    Log::Warning("font " + loaded.path + ": some glyphs did not fit the atlas");
                }
            }
            if (boldFailed_) {
                Log::Error("text will not be drawn: " + loaded.error);
            }
        }
    }
    // With the ahead-of-time result taken in, this returns it, or the empty slot if that failed;
    // with no such job it loads the file here.
    return Get(kBoldFile, bold_, boldFailed_);
}

std::shared_ptr<Font> FontLibrary::Regular() {
    return Get("DejaVuSans.ttf", regular_, regularFailed_);
}

}  // namespace engine
