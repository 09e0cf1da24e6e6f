/*
 * Builds a menu button as a picture object that also carries the button component, with the
 * caption as an optional child.
 */
#include "content/scenes/MenuWidgets.h"

namespace velbrook::content {

engine::Button* MenuWidgets::MakeButton(std::string name, engine::GameObject* parent,
                                        std::string captionKey, const engine::Vector3& at,
                                        bool shown) {
    // The picture name derives from the button's: "BackButton" asks for "Menu_Button_BackButton".
    engine::Image* face = HudWidgets::Picture(name, parent, "Menu_Button_" + name, at, shown);
    if (!captionKey.empty()) HudWidgets::LocalizedLabel("Caption", face->gameObject(), std::move(captionKey));
    return face->gameObject()->AddComponent<engine::Button>();
}

}  // namespace velbrook::content
