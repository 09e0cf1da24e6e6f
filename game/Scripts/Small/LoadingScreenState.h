#pragma once

#include <string>

namespace velbrook {

/// The one process-wide loading record shared by the loaders and the loading screen. The loading
/// screen resets it at the start of every loading sequence and stays up until `isReady`.
class LoadingScreenState {
public:
    LoadingScreenState() = delete;

    static inline bool isReady = false;
    /// 0..1; writers keep within range, the loading screen clamps what it reads.
    static inline float progress = 0.0f;
    /// Written by the loaders, shown by nothing.
    static inline std::string statusText;

    static void Reset();
    /// Sets progress and clears the status line (the loaders' fixed steps).
    static void SetProgress(float value);

    /// Plugs the game's side of the handshake into the scene-transition player: the reset at
    /// the start of each loading sequence, and the hold until ready with the bar following
    /// `progress`. Idempotent.
    static void InstallLoadingScreenHandshake();
};

}  // namespace velbrook
