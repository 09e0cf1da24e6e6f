#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velbrook {

/// The seam between the cloud-save manager and a saved-games backend. Every call answers
/// exactly once, on the main thread, possibly before it returns; failures are texts, never
/// thrown. Absent callbacks are skipped.
class ICloudSaveProvider {
public:
    using Bytes = std::vector<std::uint8_t>;
    using OnComplete = std::function<void(bool success, const std::string& message)>;
    using OnBytes = std::function<void(const Bytes& bytes)>;
    using OnSuccess = std::function<void()>;
    using OnError = std::function<void(const std::string& error)>;

    virtual ~ICloudSaveProvider() = default;

    virtual bool IsInitialized() const = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string ProviderName() const = 0;
    virtual void Initialize(OnComplete onComplete) = 0;
    virtual void Authenticate(OnComplete onComplete) = 0;
    /// Empty bytes on success mean an empty slot.
    virtual void LoadBytes(OnBytes onSuccess, OnError onError) = 0;
    virtual void SaveBytes(const Bytes& data, const std::string& description, OnSuccess onSuccess,
                           OnError onError) = 0;
};

}  // namespace velbrook
