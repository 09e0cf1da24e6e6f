#pragma once

#include <vector>

#include "platform/core/Core.h"

namespace velbrook {

class Checkpoint;

/// On the level object "ParkingSpotManager". Checkpoint levels: its children are checkpoints,
/// reached in child order with only the next one shown; the parking spot shows after the last.
/// Survival levels: its children are parking spots, shown one at a time in random order, each
/// used once per cycle and never twice in a row.
///
/// Trailer levels show nothing at start (the first checkpoint or spot waits for the scene to
/// call Checkpoint::Activate or SurvivalTrailerShowParkingSpot, once the trailer is ready).
class CheckpointManager : public engine::Behaviour {
public:
    /// The object shown after the last checkpoint. Unset: the first parking spot found in the
    /// loaded scenes, hidden ones included.
    engine::Ref<engine::GameObject> ParkingSpot;
    bool _trailerMode = false;
    /// The children are survival spots, not checkpoints.
    bool _survivalMode = false;
    /// Each child's checkpoint, in child order.
    std::vector<engine::Ref<Checkpoint>> _checkpoints;
    /// Survival: the spot shown now (in trailer levels, drawn and waiting to be shown).
    engine::Ref<engine::GameObject> _curParkingSpot;
    /// Index of the next checkpoint.
    int _currentCheckpoint = 0;
    /// Survival: the spots not yet used in this cycle.
    std::vector<engine::Ref<engine::GameObject>> _parkingSpotsList;

    /// A checkpoint was reached: the next one shows, or the parking spot after the last.
    void CheckpointReached();
    /// Survival: the HUD counted a parking on the current spot; another one shows.
    void ParkingSpotReached();
    /// Survival trailer levels: shows the spot drawn at start.
    void SurvivalTrailerShowParkingSpot();

    void Start() override;

private:
    void StartCheckpoints();
    void StartSurvival();
    std::vector<engine::Ref<engine::GameObject>> ChildObjects() const;
    void DeactivateAll();
    /// Takes a random spot of the list as the current one (none when the list is empty).
    void DrawParkingSpot();
};

}  // namespace velbrook
