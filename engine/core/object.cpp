/*
 * Gives each object its id and ends its life token when it dies.
 */
#include "engine/core/object.h"

namespace engine {

namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), life_(std::make_shared<LifeToken>()) {}

Object::~Object() {
    life_->alive = false;
}

}  // namespace engine
