/*
 * Reads scene data through handles that may be empty, answering with an empty name or list then.
 */
#include "platform/core/Scene.h"

namespace engine {

const std::string& Scene::name() const {
    static const std::string empty;
    return rec_ ? rec_->name : empty;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    return rec_ && rec_->loaded ? rec_->roots : std::vector<GameObject*>{};
}

}  // namespace engine
