#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The CRC-32 of zlib, PNG and SDL_crc32 (reflected polynomial 0xEDB88320), continuing from
// `crc` (0 to start). Stored preferences carry it, so every build must compute the same value.
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

}  // namespace engine
