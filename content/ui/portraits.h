#pragma once

#include <memory>

namespace engine {
class Engine;
struct Image;
}  // namespace engine

namespace content {

inline constexpr int kPortraitCount = 19;
inline constexpr int kPortraitSize = 256;

// The buyers' portraits "UI/PeopleIcons/person1" to "person19": friendly faces drawn by code,
// each different in skin tone, hair, hat, glasses and expression. Registered as pictures made on
// first use.
void RegisterPortraits(engine::Engine& engine);

// What an offer window shows when no portrait loads: a plain light silhouette of a buyer.
engine::Image DrawSilhouette();

// Portrait `n` (1 to 19), kPortraitSize texels square.
engine::Image DrawPortrait(int n);

}  // namespace content
