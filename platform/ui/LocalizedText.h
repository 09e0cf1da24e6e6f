#pragma once

#include <functional>
#include <string>

#include "platform/core/Behaviour.h"

namespace engine {

/// Binds the label on its object (a Text, else a TextLabel3D) to a localisation key: the label
/// shows the key's text in the current language whenever the binding becomes active, when its key
/// changes and when the language changes.
///
/// The table itself lives elsewhere and plugs in through SetProvider, so the UI does not depend
/// on it.
class LocalizedText : public Behaviour {
public:
    /// Answers the text of a key in the current language.
    using Provider = std::function<std::string(const std::string& key)>;

    /// Installs the text source of the running engine (an empty function removes it).
    static void SetProvider(Provider provider);
    /// The text of a key in the current language; the key itself while no provider is installed
    /// or when the provider fails (logged).
    static std::string Localize(const std::string& key);
    /// Re-applies every active binding; the table calls it after a change of language.
    static void OnLanguageChanged();

    const std::string& key() const { return key_; }
    /// Sets the key and, when active, shows its text at once.
    void SetKey(std::string key);
    /// Writes the key's text into the label. An empty key leaves the label as it is.
    void Apply();

    void OnEnable() override { Apply(); }

private:
    std::string key_;
};

}  // namespace engine
