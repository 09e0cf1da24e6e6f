#pragma once

#include <memory>

#include "game/Scripts/CloudSaving/ICloudSaveProvider.h"

namespace velbrook {

/// Keeps the player's whole save in the platform's saved game "main_save": activates the
/// platform, signs the player in automatically, and reads and commits the slot's bytes with a
/// description and the played time (real seconds since start-up), which the platform's
/// conflict resolution compares. Answers whose provider is gone are dropped.
class GooglePlayCloudSaveProvider final : public ICloudSaveProvider {
public:
    static constexpr const char* SAVE_FILENAME = "main_save";
    static constexpr const char* DEFAULT_DESCRIPTION = "Cloud save";

    bool IsInitialized() const override { return _isInitialized; }
    /// The platform has a local player who is signed in.
    bool IsAuthenticated() const override;
    std::string ProviderName() const override { return "GooglePlayGames"; }

    void Initialize(OnComplete onComplete) override;
    void Authenticate(OnComplete onComplete) override;
    void LoadBytes(OnBytes onSuccess, OnError onError) override;
    void SaveBytes(const Bytes& data, const std::string& description, OnSuccess onSuccess,
                   OnError onError) override;

private:
    bool _isInitialized = false;
    /// Lives as long as the provider; its weak copies gate the platform's answers.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace velbrook
