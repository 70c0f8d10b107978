#include "app/command_line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// The 3D scene's scale: adaptive unless given, a number within 0.5..1 fixes it, anything else is
// an error that says what is wanted.
TEST(CommandLineTest, RenderScaleIsAutoOrANumberFromAHalfToOne) {
    EXPECT_EQ(ParseCommandLine({}).options.renderScale, 0);
    const struct {
        const char* value;
        bool ok;
        float scale;
    } cases[] = {{"auto", true, 0},  {"0.5", true, 0.5f}, {"1", true, 1},  {"0.75", true, 0.75f},
                 {"0.49", false, 0}, {"1.5", false, 0},   {"", false, 0},  {"half", false, 0},
                 {"0.7x", false, 0}, {"nan", false, 0},   {"-1", false, 0}};
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine({"--render-scale", c.value});
        EXPECT_EQ(parsed.error.empty(), c.ok) << c.value;
        if (c.ok) {
            EXPECT_FLOAT_EQ(parsed.options.renderScale, c.scale) << c.value;
        } else {
            EXPECT_NE(parsed.error.find("--render-scale"), std::string::npos) << c.value;
        }
    }
    EXPECT_FALSE(ParseCommandLine({"--render-scale"}).error.empty());
}

}  // namespace
}  // namespace app
