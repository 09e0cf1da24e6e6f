#pragma once

// Small steps the menu's source files share.

#include <string>
#include <string_view>

#include "platform/core/Core.h"
#include "platform/services/LocalizationTable.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velbrook::menu_detail {

/// Unset scene objects are skipped.
inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}
inline void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get()) t->SetText(std::move(text));
}
inline void SetFill(const engine::Ref<engine::Image>& bar, float fill) {
    if (engine::Image* b = bar.get()) b->SetFillAmount(fill);
}
inline std::string Localized(std::string_view key) {
    return engine::LocalizationTable::Get().GetText(key);
}
/// Every "{0}" of `text` replaced by `value`; any other brace is kept as it is, so a
/// translation can never make this throw.
inline std::string SubstituteFirst(std::string text, std::string_view value) {
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    return text;
}
/// The localised text of `key` used as a format with `arg` as {0}.
inline std::string LocalizedFormat(std::string_view key, int arg) {
    return SubstituteFirst(Localized(key), std::to_string(arg));
}
/// a "/" b.
inline std::string Progress(int a, int b) { return std::to_string(a) + "/" + std::to_string(b); }

}  // namespace velbrook::menu_detail
