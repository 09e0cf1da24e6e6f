#pragma once

namespace velbrook::content {

/// Registers every scene and template of the game with the engine (the build settings).
void RegisterAll();
/// Loads the first scene, "Start", whose transition goes to the main menu.
void Boot();

}  // namespace velbrook::content
