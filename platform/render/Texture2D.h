#pragma once

#include <string>

namespace engine {

/// A texture asset. No pixels: only its name, by which a front end would look it up.
class Texture2D {
public:
    explicit Texture2D(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    /// The engine's built-in texture of linear mid grey.
    static const Texture2D* linearGrayTexture() {
        static const Texture2D grey("LinearGray");
        return &grey;
    }

private:
    std::string name_;
};

}  // namespace engine
