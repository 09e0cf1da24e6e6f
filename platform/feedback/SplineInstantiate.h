#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/feedback/SplineContainer.h"

namespace engine {

class GameObject;
class Transform;

/// What a SplineInstantiate places and how; compared as a whole to notice a change.
struct SplineInstantiateSettings {
    /// How the places along each spline are found.
    enum class Method {
        InstanceCount,    ///< a number of copies per spline, drawn from the spacing range, spread evenly
        SpacingDistance,  ///< a copy every so many metres along the spline, each gap drawn from the range
        LinearDistance,   ///< as SpacingDistance, measured in a straight line from the last copy
    };
    /// The frame the copies' up and forward axes are turned to.
    enum class Space {
        Spline,  ///< forward along the spline, up the container's up
        Object,  ///< the instancer's own object
        World,
    };
    /// The axes an offset is applied along.
    enum class OffsetSpace { Instance, Spline, Object, World };
    enum class Axis { X, Y, Z, NegativeX, NegativeY, NegativeZ };

    struct Item {
        Ref<Prefab> prefab;
        /// Relative weight for the default choice.
        float probability = 1.0f;
        bool operator==(const Item&) const = default;
    };

    /// One offset: `min` unless an axis is random, then uniform in [min, max] on that axis.
    struct Offset {
        Vector3 min;
        Vector3 max;
        bool randomX = false;
        bool randomY = false;
        bool randomZ = false;
        /// Position and rotation only; scale always multiplies the copy's own scale.
        OffsetSpace space = OffsetSpace::Instance;
        bool operator==(const Offset&) const = default;
    };

    Ref<SplineContainer> container;
    std::vector<Item> items;
    Method method = Method::InstanceCount;
    Space space = Space::Spline;
    /// Copies per spline (InstanceCount, whole numbers inclusive) or metres between copies.
    float spacingMin = 1.0f;
    float spacingMax = 1.0f;
    Axis upAxis = Axis::Y;
    Axis forwardAxis = Axis::Z;
    Offset positionOffset;
    /// Euler degrees.
    Offset rotationOffset;
    Offset scaleOffset{Vector3::one(), Vector3::one()};
    /// Where the copies go; unset, a child "Instances" of the instancer's object.
    Ref<GameObject> root;
    /// Seeds every draw of a build, so the same settings give the same copies.
    std::uint32_t seed = 0;

    bool operator==(const SplineInstantiateSettings&) const = default;
};

/// Places copies of its items along the splines of a container. It builds in its first Update
/// and again in any Update after the splines or a setting changed (or at once through
/// UpdateInstances); a build destroys the copies of the last one. Which item each copy takes is
/// ChooseItem(), by probability unless a subclass decides otherwise.
class SplineInstantiate : public Behaviour, public SplineInstantiateSettings {
public:
    /// Rebuilds now.
    void UpdateInstances();
    /// Destroys the copies (at the end of the frame, as Destroy does).
    void ClearInstances();
    /// The copies of the last build that are still alive, in the order they were placed.
    std::vector<GameObject*> instances() const;
    /// Builds made so far.
    int buildCount() const { return builds_; }

    void Update() override;

protected:
    /// The item the next copy takes, or -1 for none at this place. Called once per place, in
    /// order along each spline, spline after spline. Default: by the items' probabilities,
    /// drawn from the build's seeded generator; items without a template never win.
    virtual int ChooseItem();
    /// 0..1 from the build's seeded generator.
    float NextRandom();

private:
    bool NeedsBuild() const;
    Transform* RootTransform();
    std::vector<float> Places(const Polyline& line);
    Vector3 Draw(const Offset& offset);
    void Place(const Polyline& line, float distance, const Item& item, Transform* parent);

    SplineInstantiateSettings built_;
    std::uint64_t builtVersion_ = 0;
    bool everBuilt_ = false;
    int builds_ = 0;
    Ref<GameObject> defaultRoot_;
    std::vector<Ref<GameObject>> instances_;
    std::mt19937 random_;
};

}  // namespace engine
