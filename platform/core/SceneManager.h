#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

/// Scene loading. Scenes are registered builders (the build settings); loads and unloads
/// happen at the end of the frame. A single-mode load drops every loaded scene except the
/// objects kept with DontDestroyOnLoad.
class SceneManager {
public:
    /// Builds the scene's objects; they land in the scene being built. Awake and OnEnable of
    /// everything built run after the builder returns, so it may wire fields first.
    using Builder = std::function<void()>;

    /// Adds a scene to the build settings; its build index is the registration order.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static int BuildIndexOf(std::string_view name);

    /// Loads at the end of this frame. An unknown name logs an error and does nothing.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads over a few frames: progress rises to 0.9, then, once allowSceneActivation is set,
    /// the scene is built and activated and the operation is done. Unknown name: error, nullptr.
    static AsyncOperationPtr LoadSceneAsync(std::string_view name,
                                            LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads at the end of this frame. An unloaded or unknown scene: error, nullptr.
    static AsyncOperationPtr UnloadSceneAsync(std::string_view name);
    static AsyncOperationPtr UnloadSceneAsync(const Scene& scene);

    static Scene GetActiveScene();
    static bool SetActiveScene(const Scene& scene);
    /// A loaded scene by name; an invalid handle when none is loaded under that name.
    static Scene GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene GetSceneAt(int index);
};

}  // namespace engine
