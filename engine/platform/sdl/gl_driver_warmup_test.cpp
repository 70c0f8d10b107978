/*
 * Runs GlDriverToWarm over a table of made-up machines, with a map standing in for the file
 * system, so the result does not depend on the drivers installed where the test runs.
 */
#include "engine/platform/sdl/gl_driver_warmup.h"

#include <gtest/gtest.h>

#include <map>

namespace engine {
namespace {

TEST(GlDriverWarmupTest, GuessesMesasDriverFileOnlyWhereItIsTheOneMesaLoads) {
    const std::filesystem::path lib = "/usr/lib/x86_64-linux-gnu";
    const std::filesystem::path driver = lib / "dri/swrast_dri.so";
    // The facts are given by position: search path, indirect, library folder, render node, other
    // vendor. In `:/opt/a::/opt/b` the empty entries are skipped and /opt/a has no driver, so
    // /opt/b is taken; its single link is enough because that case has no render node.
    const struct {
        const char* what;
        GlDriverFacts facts;
        std::map<std::filesystem::path, unsigned> files;  // hard links of each file there
        std::optional<std::filesystem::path> warmed;
    } cases[] = {
        {"all of Mesa's drivers in one file",
         {"", false, lib, true, false},
         {{driver, 14}},
         driver},
        {"software only: no GPU", {"", false, lib, false, false}, {{driver, 1}}, driver},
        {"a GPU's driver of its own", {"", false, lib, true, false}, {{driver, 1}}, std::nullopt},
        {"no Mesa driver", {"", false, lib, false, false}, {}, std::nullopt},
        {"the X server draws", {"", true, lib, false, false}, {{driver, 14}}, std::nullopt},
        {"NVIDIA's own GL", {"", false, lib, true, true}, {{driver, 14}}, std::nullopt},
        {"Mesa's own search path first, in order",
         {":/opt/a::/opt/b", false, lib, false, false},
         {{"/opt/b/swrast_dri.so", 1}, {driver, 1}},
         "/opt/b/swrast_dri.so"},
        {"the search path before the default",
         {"/opt/a", false, lib, true, false},
         {{"/opt/a/swrast_dri.so", 3}, {driver, 14}},
         "/opt/a/swrast_dri.so"},
        {"the library's folder unknown",
         {"", false, "", false, false},
         {{driver, 14}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto linksOf = [&](const std::filesystem::path& file) -> std::optional<unsigned> {
            const auto it = c.files.find(file);
            // A file not in the map counts as missing, which sends the search on to the next
            // folder; a count of 1 would end it there.
            return it == c.files.end() ? std::nullopt : std::optional<unsigned>(it->second);
        };
        EXPECT_EQ(GlDriverToWarm(c.facts, linksOf), c.warmed) << c.what;
    }
}

}  // namespace
}  // namespace engine
