#pragma once

#include <functional>
#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velbrook {
class UIManager;
}

namespace velbrook::content {

/// The HUD scene's building blocks: panels, labels, pictures and buttons on a 1920 x 1080
/// canvas whose origin is the screen's centre (local positions in pixels, y up).
class HudWidgets {
public:
    HudWidgets() = delete;

    /// A grouping object; `shown` false builds it hidden (the HUD shows it when its time comes).
    static engine::GameObject* Panel(std::string name, engine::GameObject* parent,
                                     bool shown = true, const engine::Vector3& at = {});
    /// A label with a fixed text (numbers the HUD writes over).
    static engine::Text* Label(std::string name, engine::GameObject* parent, std::string text,
                               const engine::Vector3& at = {});
    /// A label showing a localisation key's text in the current language.
    static engine::Text* LocalizedLabel(std::string name, engine::GameObject* parent,
                                        std::string key, const engine::Vector3& at = {});
    static engine::Image* Picture(std::string name, engine::GameObject* parent, std::string sprite,
                                  const engine::Vector3& at = {}, bool shown = true);
    /// A button with a picture and, unless `captionKey` is empty, a localised caption.
    static engine::Button* MakeButton(std::string name, engine::GameObject* parent,
                                      std::string captionKey, const engine::Vector3& at = {},
                                      bool shown = true);

    /// A tap on `button` runs `handler` on the HUD, while the HUD is there.
    static void OnClick(engine::Button* button, UIManager* ui,
                        std::function<void(UIManager&)> handler);
};

}  // namespace velbrook::content
