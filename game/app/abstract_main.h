#pragma once

#include <string>

#include "engine/engine.h"

namespace game {

class AbstractInitializer;

// The reusable base of the application root: the single-instance rule and the initializer hook.
class AbstractMain : public engine::Behaviour {
public:
    engine::Ref<AbstractInitializer> initializer;

    // The live root; nullptr until the first root is created and once it is gone.
    static AbstractMain* Live() { return instance.get(); }

    // Runs the initializer on this root; does nothing without one.
    virtual void InitComponents();
    // Writes `message` as an error entry.
    virtual void Error(const std::string& message);

protected:
    // The live root; empty until the first root is created.
    static engine::Ref<AbstractMain> instance;
    // The creation handler: the first root becomes the instance and survives scene loads.
    void Awake() override;
    // Whether this root became the live one in its Awake.
    bool IsTheLiveRoot() const { return instance.get() == this; }
};

// Fills a root's component record.
class AbstractInitializer : public engine::Behaviour {
public:
    virtual void Initalize(AbstractMain* root);
};

}  // namespace game
