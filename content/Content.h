#pragma once

namespace velbrook::content {

/// Registers every scene and template of the game with the engine (the build settings).
void RegisterAll();
/// Loads the first scene.
void Boot();

}  // namespace velbrook::content
