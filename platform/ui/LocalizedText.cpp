/*
 * Resolves localisation keys through a provider stored per engine and writes the result into the
 * label beside the binding. Enabling, a new key and a language change all end in Apply.
 */
#include "platform/ui/LocalizedText.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLabel3D.h"

namespace engine {

namespace {
// Kept per engine: a provider usually points at the table of the engine it was installed in.
struct LocalizationSource final : EngineService {
    LocalizedText::Provider provider;
};
}  // namespace

void LocalizedText::SetProvider(Provider provider) {
    Engine::Get().GetService<LocalizationSource>().provider = std::move(provider);
}

std::string LocalizedText::Localize(const std::string& key) {
    // The lookup may find no service, in which case the key itself is the answer.
    auto* source = Engine::Get().FindService<LocalizationSource>();
    if (!source || !source->provider) return key;
    try {
        return source->provider(key);
    } catch (const std::exception& e) {
        Log::Error("Localisation of '" + key + "' failed: " + e.what());
        return key;
    }
}

void LocalizedText::OnLanguageChanged() {
    // Inactive bindings can be skipped because OnEnable applies the then current text when they
    // come back.
    for (LocalizedText* binding : FindObjectsOfType<LocalizedText>())
        if (binding->isActiveAndEnabled()) binding->Apply();
}

void LocalizedText::SetKey(std::string key) {
    key_ = std::move(key);
    if (isActiveAndEnabled()) Apply();
}

void LocalizedText::Apply() {
    if (key_.empty()) return;
    // A Text wins when the object carries both kinds of label.
    if (auto* text = GetComponent<Text>()) {
        text->SetText(Localize(key_));
    } else if (auto* label = GetComponent<TextLabel3D>()) {
        label->SetText(Localize(key_));
    }
}

}  // namespace engine
