#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/engine.h"
#include "engine/render/sprite.h"

namespace paint {

enum class Channel { Red = 0, Green = 1, Blue = 2, Alpha = 3 };

// A soft round stamp: full strength in the middle, fading to nothing at `radius`.
struct Stamp {
    glm::vec2 uv{0};       // centre, 0..1 across the mask, v from the bottom as meshes give it
    float radius = 0.02f;  // in UV units
    float strength = 1;    // share of full paint the centre gets per stamp (0..1)
    Channel channel = Channel::Red;
};

// Which texels of a mask lie on the reachable surface, one flag per texel, rows top to bottom.
// A coverage may also split the surface into numbered regions (the parts of an object), one
// number per texel, 0 for none; the surface then counts each region's painted texels too.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> reachable;
    std::vector<uint8_t> region;  // empty, or one per texel

    static Coverage Full(int width, int height);
    // Marks every texel whose centre falls inside one of the UV triangles (three UVs each, v up).
    // With `regions` (one per triangle) each marked texel takes its triangle's region.
    static Coverage FromTriangles(int width, int height, const std::vector<glm::vec2>& uvs,
                                  const std::vector<uint8_t>& regions = {});
    int Count() const;
    // One more than the highest region number; 1 when there are no regions.
    int RegionCount() const;
};

// The mask texture of one paintable object and its channel counters. A texel counts as painted
// in a channel once its value reaches kPaintedLevel; only reachable texels count, so a surface
// can be painted to exactly 100 %. Counters change with each stamp, never by scanning the mask.
// Only the rows a stamp touched are marked for upload.
class PaintableSurface : public engine::Behaviour {
public:
    static constexpr int kDefaultSize = 512;
    static constexpr uint8_t kPaintedLevel = 128;

    explicit PaintableSurface(Coverage coverage);
    // A coverage shared with other copies of one object: it is never changed.
    explicit PaintableSurface(std::shared_ptr<const Coverage> coverage);

    // Mask UV units per world unit on the object's surface, so brushes can size their stamps in
    // world units whatever the texture size and the object's layout.
    float uvPerUnit = 0.1f;

    void Paint(const Stamp& stamp);
    // Sets every texel of a channel to `value`, updating the counters.
    void Fill(Channel channel, uint8_t value);
    // Sets a channel to full on the reachable texels and to nothing elsewhere, so that a shader
    // can tell the surface that counts; the channel's counter follows.
    void MarkReachable(Channel channel);

    int PaintedTexels(Channel channel) const { return painted_[static_cast<size_t>(channel)]; }
    int ReachableTexels() const { return reachable_; }
    // 0..1; 0 for a surface with nothing reachable.
    float Share(Channel channel) const;
    // The same figure by scanning the whole mask: for checks, not for the frame.
    int RecountPainted(Channel channel) const;

    // The same counts for one region of the coverage (0 holds the texels of no region), kept
    // as texels are painted, so asking costs nothing.
    int RegionCount() const { return static_cast<int>(regionReachable_.size()); }
    int RegionReachableTexels(int region) const { return regionReachable_[region]; }
    int RegionPaintedTexels(int region, Channel channel) const {
        return regionPainted_[region][static_cast<size_t>(channel)];
    }
    // 0..1; 0 for a region with nothing reachable.
    float RegionShare(int region, Channel channel) const;

    const std::shared_ptr<engine::Texture>& mask() const { return mask_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(size_t texel, Channel channel, int value);

    std::shared_ptr<engine::Texture> mask_;
    std::shared_ptr<const Coverage> coverage_;
    int reachable_ = 0;
    std::array<int, 4> painted_{};
    std::vector<int> regionReachable_;
    std::vector<std::array<int, 4>> regionPainted_;
};

// The active surfaces of the scene; answers the painted-ratio query.
class PaintSystem {
public:
    void Add(PaintableSurface* surface) { surfaces_.push_back(surface); }
    void Remove(PaintableSurface* surface) { std::erase(surfaces_, surface); }
    // Painted shares of red, green, blue and alpha over every active surface, 0..1 each.
    glm::vec4 GetPaintedRatio() const;
    const std::vector<PaintableSurface*>& surfaces() const { return surfaces_; }

private:
    std::vector<PaintableSurface*> surfaces_;
};

// The painted-ratio query on the running engine.
glm::vec4 GetPaintedRatio();

}  // namespace paint
