#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A rasteriser on the CPU (Mesa's llvmpipe) draws each frame on a thread per core, and the frame
// is done only when the slowest of them is. The kernel now and then queues two of them on one
// core while another core idles, for a whole frame, and that frame takes half as long again. So
// when there are exactly as many drawing threads as cores the game may run on, each is kept to
// a core of its own; otherwise they are left to the kernel.

// The core for each drawing thread, given the threads' numbers (N of "llvmpipe-N", in any order)
// and the cores the process may run on: the N-th core for thread N when the counts match and the
// numbers are those of one thread each, nothing otherwise.
std::optional<std::vector<int>> OneCoreEach(const std::vector<int>& threadNumbers,
                                            const std::vector<int>& cores);

// Looks for llvmpipe's drawing threads in this process and keeps each to its core as above, once
// the context is made; does nothing for any other `renderer` (the GL_RENDERER text), or off
// Linux.
void SpreadRasterizerThreads(std::string_view renderer);

}  // namespace engine
