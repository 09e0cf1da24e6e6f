/*
 * Assembles the HUD's widgets from one another. A panel is a plain object, a picture is a panel
 * with an image, and a button is a picture with an optional caption and a click component. A
 * localised label is a label with a key component added. OnClick ties a button to the HUD through
 * a reference that is checked at each tap.
 */
#include "content/scenes/HudWidgets.h"

#include "content/common/Objects.h"
#include "game/Scripts/UIManager.h"
#include "platform/ui/LocalizedText.h"

namespace velbrook::content {

engine::GameObject* HudWidgets::Panel(std::string name, engine::GameObject* parent, bool shown,
                                      const engine::Vector3& at) {
    engine::GameObject* go = Objects::Create(std::move(name), parent, at);
    if (!shown) go->SetActive(false);
    return go;
}

engine::Text* HudWidgets::Label(std::string name, engine::GameObject* parent, std::string text,
                                const engine::Vector3& at) {
    auto* label = Objects::Create(std::move(name), parent, at)->AddComponent<engine::Text>();
    label->SetText(std::move(text));
    return label;
}

engine::Text* HudWidgets::LocalizedLabel(std::string name, engine::GameObject* parent,
                                         std::string key, const engine::Vector3& at) {
    // The raw key serves as the first text. It is passed as a copy because the next line still
    // needs it.
    engine::Text* label = Label(std::move(name), parent, key, at);
    label->gameObject()->AddComponent<engine::LocalizedText>()->SetKey(std::move(key));
    return label;
}

engine::Image* HudWidgets::Picture(std::string name, engine::GameObject* parent, std::string sprite,
                                   const engine::Vector3& at, bool shown) {
    auto* image = Panel(std::move(name), parent, shown, at)->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Create(std::move(sprite)));
    return image;
}

engine::Button* HudWidgets::MakeButton(std::string name, engine::GameObject* parent,
                                       std::string captionKey, const engine::Vector3& at,
                                       bool shown) {
    // The name is copied, not moved, because the same call also builds the sprite name from it:
    // PauseButton asks for HUD_Button_PauseButton.
    engine::Image* face = Picture(name, parent, "HUD_Button_" + name, at, shown);
    if (!captionKey.empty()) LocalizedLabel("Caption", face->gameObject(), std::move(captionKey));
    return face->gameObject()->AddComponent<engine::Button>();
}

void HudWidgets::OnClick(engine::Button* button, UIManager* ui,
                         std::function<void(UIManager&)> handler) {
    engine::Ref<UIManager> target = ui;
    button->onClick.AddListener([target, handler = std::move(handler)] {
        // The HUD may be gone by the time of the tap; then the handler isn't called.
        if (UIManager* hud = target.get()) handler(*hud);
    });
}

}  // namespace velbrook::content
