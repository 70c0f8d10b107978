#pragma once

// Colour contrast as people with the commonest colour-vision deficiencies see it: the simulation
// of Machado, Oliveira and Fernandes (2009) at severity 1.0, applied to linear sRGB, and the
// relative luminance and contrast ratio of WCAG 2.
#include <algorithm>
#include <array>
#include <cmath>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace testing_support {

enum class Vision { Normal, Protanopia, Deuteranopia };

inline float LinearChannel(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The relative luminance of an sRGB colour as seen with `vision`.
inline float Luminance(glm::vec3 srgb, Vision vision) {
    using Matrix = std::array<std::array<float, 3>, 3>;
    static constexpr Matrix kProtanopia{{{0.152286f, 1.052583f, -0.204868f},
                                         {0.114503f, 0.786281f, 0.099216f},
                                         {-0.003882f, -0.048116f, 1.051998f}}};
    static constexpr Matrix kDeuteranopia{{{0.367322f, 0.860646f, -0.227968f},
                                           {0.280085f, 0.672501f, 0.047413f},
                                           {-0.011820f, 0.042940f, 0.968881f}}};
    glm::vec3 linear{LinearChannel(srgb.r), LinearChannel(srgb.g), LinearChannel(srgb.b)};
    if (vision != Vision::Normal) {
        const Matrix& m = vision == Vision::Protanopia ? kProtanopia : kDeuteranopia;
        glm::vec3 seen;
        for (int i = 0; i < 3; ++i) {
            seen[i] = std::clamp(m[i][0] * linear.r + m[i][1] * linear.g + m[i][2] * linear.b, 0.0f,
                                 1.0f);
        }
        linear = seen;
    }
    return 0.2126f * linear.r + 0.7152f * linear.g + 0.0722f * linear.b;
}

inline float ContrastRatio(glm::vec3 a, glm::vec3 b, Vision vision) {
    const float la = Luminance(a, vision);
    const float lb = Luminance(b, vision);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// `top` drawn over `below` with its alpha.
inline glm::vec3 Over(glm::vec4 top, glm::vec3 below) {
    return glm::vec3(top) * top.a + below * (1 - top.a);
}

}  // namespace testing_support
