#pragma once

#include <memory>
#include <string>

namespace engine {

/// Mesh asset. Shared between filters by shared_ptr; no geometry is kept, only its identity.
class Mesh {
public:
    explicit Mesh(std::string name) : name_(std::move(name)) {}
    static std::shared_ptr<Mesh> Create(std::string name);
    /// A copy for one filter, named "<name> Instance".
    static std::shared_ptr<Mesh> Instantiate(const Mesh& source);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

}  // namespace engine
