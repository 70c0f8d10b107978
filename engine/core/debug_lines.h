#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Line segments that code asks to see while debugging; a renderer may draw them.
struct DebugLine {
    glm::vec3 from{0};
    glm::vec3 to{0};
    glm::vec4 color{1};
    double until = 0;  // game time after which the line is gone; a line lasts one frame at least
};

// The engine service that keeps them (Engine::Service<DebugLines>()).
class DebugLines {
public:
    void Add(glm::vec3 from, glm::vec3 to, glm::vec4 color, double now, double duration) {
        lines_.push_back({from, to, color, now + duration});
    }
    // Drops the lines whose time is over; call once per frame after drawing.
    void Prune(double now) {
        std::erase_if(lines_, [now](const DebugLine& l) { return l.until <= now; });
    }
    const std::vector<DebugLine>& lines() const { return lines_; }

private:
    std::vector<DebugLine> lines_;
};

}  // namespace engine
