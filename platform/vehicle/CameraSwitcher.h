#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

class VehicleController;

/// A vehicle's views: camera objects of which exactly one is switched on. Lives under the
/// vehicle; tells the vehicle whether the view in use is inside it.
class CameraSwitcher : public Behaviour {
public:
    /// Camera objects in switching order (outside first, by convention).
    std::vector<Ref<GameObject>> cameras;
    /// Indices into `cameras` of the views from inside the vehicle.
    std::vector<int> insideCameras;
    /// The vehicle; the nearest one up the hierarchy when not set.
    Ref<VehicleController> vehicle;

    // Game slots.
    Ref<GameObject> _reverseCamera;
    Ref<GameObject> _leftMirrorCamera;
    Ref<GameObject> _rightMirrorCamera;

    int currentCameraIndex() const { return current_; }
    int cameraCount() const { return static_cast<int>(cameras.size()); }
    GameObject* currentCamera() const;
    bool currentIsInside() const;

    /// The next view, wrapping round to the first.
    void NextCamera();
    void PreviousCamera();
    /// Switches to view `index`; an index out of range is refused with a warning.
    void SetCamera(int index);

    void Awake() override;
    void Start() override;
    /// Keeps the views in line with the current index, while the vehicle is enabled; then the
    /// game's VehicleHooks::cameraSwitcherUpdate.
    void Update() override;

private:
    void Apply();

    int current_ = 0;
};

}  // namespace engine
