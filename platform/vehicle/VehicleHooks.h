#pragma once

#include <functional>

namespace engine {

class CameraSwitcher;
class ElectricEngineSoundBridge;
class FlipOverCheck;
class VehicleSwitcher;

/// Places where the game takes part in the vehicle package's own steps. The game installs each
/// hook once per process, before the first scene loads; an empty hook leaves the package's
/// step as it is. Process-wide, like the game's other start-up wiring.
struct VehicleHooks {
    /// Replaces the flip-over check's instant righting. The hook calls
    /// FlipOverCheck::RightInstantly() itself when it wants the vehicle righted.
    std::function<void(FlipOverCheck&)> flipOverInstantRighting;
    /// Runs at the vehicle switcher's start, before the switcher's own start steps.
    std::function<void(VehicleSwitcher&)> switcherStart;
    /// Runs when the switcher has enabled, tagged and switched on the vehicle at `index`
    /// (the other vehicles are already put away).
    std::function<void(VehicleSwitcher&, int index)> switcherActivated;
    /// Runs as the last step of the camera switcher's per-frame update.
    std::function<void(CameraSwitcher&)> cameraSwitcherUpdate;
    /// The body of ElectricEngineSoundBridge::SetElectricVehicleVolume.
    std::function<void(ElectricEngineSoundBridge&, float volume)> electricVehicleVolume;

    static VehicleHooks& Get();
    /// Empties every hook (tests).
    static void Reset();
};

}  // namespace engine
