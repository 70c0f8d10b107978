#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class WorldText;

// The components a frame is drawn from, in the world's order (objects in the order they were
// made, then their components in the order they were added), so "the first light" and cameras of
// equal depth mean what they did when the world was searched. A service. Each component adds
// itself when it is enabled on an active object and takes itself out when it is disabled,
// deactivated or destroyed, so nothing here outlives its component.
class RenderScene {
public:
    template <class T>
    class List {
    public:
        const std::vector<T*>& items() const { return items_; }
        void Add(T* item);
        void Remove(T* item);

    private:
        std::vector<std::pair<std::pair<uint64_t, uint64_t>, T*>> keyed_;
        std::vector<T*> items_;
    };

    List<Camera> cameras;
    List<Light> lights;
    List<MeshRenderer> meshRenderers;
    List<WorldText> worldTexts;
};

}  // namespace engine
