#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace engine {

class GameObject;

/// The UI's input state of the running engine: which object is selected (the control pressed
/// last). One per engine, so it needs no object in the scene.
class EventSystem final : public EngineService {
public:
    static EventSystem& current();

    /// The selected object, or nullptr when none is selected or it has been destroyed.
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    /// Selects an object (nullptr clears the selection).
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }

private:
    Ref<GameObject> selected_;
};

}  // namespace engine
