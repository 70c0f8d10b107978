#include "engine/core/object.h"

namespace engine {

Object::Object() : life_(std::make_shared<LifeToken>()) {}

Object::~Object() {
    life_->alive = false;
}

}  // namespace engine
