#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/TypeName.h"

namespace engine {

/// Thrown when code reaches through a handle whose target has been destroyed. The frame loop
/// catches it, logs it as an error and goes on with the next behaviour.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowMissingReference(const std::string& typeName);

/// Weak handle to an engine object. Tests false once its target has been destroyed; reaching
/// through a dead handle throws MissingReferenceError instead of touching freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->lifeToken() : nullptr) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& o) : ptr_(o.get()), life_(ptr_ ? o.lifeToken() : nullptr) {}

    /// The target, or nullptr when there is none or it has been destroyed.
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

    /// Did this handle ever point at something (even if it is dead now)?
    bool assigned() const { return ptr_ != nullptr; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    void reset() { ptr_ = nullptr; life_.reset(); }

    // Destroyed objects compare equal to null, as scripts expect.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* p) { return a.get() == p; }

private:
    T* checked() const {
        T* p = get();
        if (!p) ThrowMissingReference(TypeName<T>());
        return p;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
