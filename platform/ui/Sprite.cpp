/*
 * Creates sprites as shared, read-only objects.
 */
#include "platform/ui/Sprite.h"

namespace engine {

std::shared_ptr<const Sprite> Sprite::Create(std::string name) {
    return std::make_shared<const Sprite>(std::move(name));
}

}  // namespace engine
