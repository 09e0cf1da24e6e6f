#pragma once

namespace engine {
class CameraSwitcher;
class ElectricEngineSoundBridge;
class FlipOverCheck;
class VehicleSwitcher;
}  // namespace engine

namespace velbrook {

/// The game's steps inside the vehicle and engine-sound packages, installed into the packages'
/// hooks once per process.
class VehiclePackageHooks {
public:
    /// Instead of the instant righting: with finishLevelOnFlip the flip-over fails the level
    /// (the vehicle stays where it lies, also when there is no HUD); otherwise the package
    /// rights it.
    static void FlipOverFailHook(engine::FlipOverCheck& check);
    /// At the switcher's start: a switcher that puts the other vehicles away starts on the
    /// player's current vehicle.
    static void PlayerVehicleSelectHook(engine::VehicleSwitcher& switcher);
    /// After the switcher brought out the vehicle at `index`: the orbit camera eases to that
    /// vehicle's distance in 0.5 s.
    static void VehicleSwitchZoomHook(engine::VehicleSwitcher& switcher, int index);
    /// Last step of the camera switcher's update: the reverse and mirror cameras follow the
    /// HUD's mirror flags in the player record.
    static void MirrorCameraSync(engine::CameraSwitcher& switcher);
    /// Interior at a third of the volume (0 for 0 or less), exterior at the volume itself.
    static void SetElectricVehicleVolume(engine::ElectricEngineSoundBridge& bridge, float _vol);

    static constexpr float ZOOM_DURATION = 0.5f;
};

/// Puts the hooks above into engine::VehicleHooks. Call once at start-up, before the first
/// scene loads (calling it again changes nothing).
void InstallVehiclePackageHooks();

}  // namespace velbrook
