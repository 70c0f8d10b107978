#pragma once

#include <GLES3/gl3.h>

#include <cstddef>

#include "engine/render/material.h"

namespace engine {

// Attribute slots every program shares.
enum GlSlot : GLuint {
    kGlPosition = 0,
    kGlNormal = 1,
    kGlUv = 2,
    kGlColor = 3,
    kGlMode = 4,
    kGlOutline = 5
};

// GL takes an offset into the bound buffer in a pointer's place.
inline const void* GlBufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL's form
}

// Blending and depth writes for a material's blend mode: opaque writes depth, the others blend
// over what is drawn and leave depth as it is.
void SetBlend(BlendMode mode);

// For programs that write their colour already multiplied by its alpha (the UI, text). The same
// result as BlendMode::Transparent's, colour and alpha.
void SetPremultipliedBlend();

}  // namespace engine
