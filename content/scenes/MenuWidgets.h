#pragma once

#include <functional>
#include <string>

#include "content/scenes/HudWidgets.h"
#include "game/Scripts/MainMenuManager.h"

namespace velbrook::content {

/// The menu scene's buttons: the HUD's panels, labels and pictures, with the menu's own button
/// faces and handlers.
class MenuWidgets {
public:
    MenuWidgets() = delete;

    /// A button with a picture and, unless `captionKey` is empty, a localised caption.
    static engine::Button* MakeButton(std::string name, engine::GameObject* parent,
                                      std::string captionKey, const engine::Vector3& at = {},
                                      bool shown = true);

    /// A tap on `button` runs `handler` (a member or a callable taking the menu) on the menu,
    /// while the menu is there.
    template <class F>
    static void OnClick(engine::Button* button, MainMenuManager* menu, F handler) {
        engine::Ref<MainMenuManager> target = menu;
        button->onClick.AddListener([target, handler] {
            if (MainMenuManager* m = target.get()) std::invoke(handler, *m);
        });
    }
};

}  // namespace velbrook::content
