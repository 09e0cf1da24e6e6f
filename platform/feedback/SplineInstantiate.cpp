/*
 * Lines splines with copies of prefabs. Update compares the settings and the container's version
 * with those of the last build and calls UpdateInstances when they differ. A build destroys the
 * old copies, reseeds the generator, then for each spline gets distances from Places, an item from
 * ChooseItem and sets the copy down with Place. They share one random stream, so the order of
 * draws is part of the result: adding, dropping or moving a draw changes the layout a seed gives.
 */
#include "platform/feedback/SplineInstantiate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {

// Keeps a bad spacing from filling memory: no gap shorter than this, no more copies a spline.
constexpr float kMinSpacing = 0.01f;
constexpr int kMaxCopiesPerSpline = 100000;

Vector3 AxisVector(SplineInstantiateSettings::Axis axis) {
    using Axis = SplineInstantiateSettings::Axis;
    switch (axis) {
        case Axis::X: return Vector3::right();
        case Axis::Y: return Vector3::up();
        case Axis::Z: return Vector3::forward();
        case Axis::NegativeX: return -Vector3::right();
        case Axis::NegativeY: return -Vector3::up();
        case Axis::NegativeZ: return -Vector3::forward();
    }
    return Vector3::forward();
}

/// Turns the copy's chosen forward and up axes onto the frame's Z and Y.
Quaternion AxisAlignment(SplineInstantiateSettings::Axis forward, SplineInstantiateSettings::Axis up) {
    Vector3 f = AxisVector(forward);
    Vector3 u = AxisVector(up);
    // Both are unit axes, so the dot product is 0 when they are perpendicular and 1 or -1 when
    // they are parallel; 0.5 just tells these apart.
    if (std::fabs(Vector3::Dot(f, u)) > 0.5f) return Quaternion::identity();  // parallel: keep as is
    // LookRotation turns Z onto f and Y onto u; the inverse brings the copy's own axes onto Z and
    // Y. With forward X, the copy's X side ends up facing along the frame.
    return Quaternion::Inverse(Quaternion::LookRotation(f, u));
}

}  // namespace

void SplineInstantiate::Update() {
    if (NeedsBuild()) UpdateInstances();
}

bool SplineInstantiate::NeedsBuild() const {
    if (!everBuilt_) return true;
    // Compares only the settings part of this object. The container reference is part of it, so
    // switching to another container is noticed even if both have the same version.
    if (!(static_cast<const SplineInstantiateSettings&>(*this) == built_)) return true;
    return container && container->version() != builtVersion_;
}

std::vector<GameObject*> SplineInstantiate::instances() const {
    std::vector<GameObject*> out;
    out.reserve(instances_.size());
    // Destroy works at the end of the frame, so a copy on its way out can still be reached and has
    // to be left out here.
    for (const Ref<GameObject>& r : instances_)
        if (GameObject* go = r.get(); go && !go->destroyRequested()) out.push_back(go);
    return out;
}

void SplineInstantiate::ClearInstances() {
    for (const Ref<GameObject>& r : instances_)
        if (GameObject* go = r.get()) Destroy(go);
    instances_.clear();
}

Transform* SplineInstantiate::RootTransform() {
    if (GameObject* r = root.get()) return r->transform();
    // Made when a build first needs it, then reused, so rebuilds don't pile up empty parents.
    if (!defaultRoot_) {
        GameObject* made = GameObject::Create("Instances");
        made->transform()->SetParent(transform(), false);
        defaultRoot_ = made;
    }
    return defaultRoot_->transform();
}

float SplineInstantiate::NextRandom() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
}

int SplineInstantiate::ChooseItem() {
    float total = 0.0f;
    for (const Item& item : items)
        if (item.prefab && item.probability > 0.0f) total += item.probability;
    if (!(total > 0.0f)) return -1;
    // With weights 1 and 3, a draw of 0.5 gives r = 2. That is not below 1, so 1 is taken off, and
    // the remaining 1 is below 3: the second item wins, as it does three times in four.
    float r = NextRandom() * total;
    int last = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].prefab || !(items[i].probability > 0.0f)) continue;
        last = static_cast<int>(i);
        if (r < items[i].probability) return last;
        r -= items[i].probability;
    }
    // Rounding can leave r at or above the last weight; the last item that could win then takes
    // the place.
    return last;
}

void SplineInstantiate::UpdateInstances() {
    ClearInstances();
    // Noted before the early returns below, so a missing container or an empty list counts as
    // built and does not rebuild and warn in every Update.
    built_ = *this;
    builtVersion_ = container ? container->version() : 0;
    everBuilt_ = true;
    ++builds_;
    random_.seed(seed);
    if (!container) return;
    if (items.empty()) {
        Log::Warning(gameObject()->name() + ": nothing to place along the spline, the item list is empty.");
        return;
    }
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].prefab)
            Log::Warning(gameObject()->name() + ": item " + std::to_string(i) +
                         " has no template; its places stay empty.");
    Transform* parent = RootTransform();
    for (int s = 0; s < container->splineCount(); ++s) {
        // Built from world points, so spacing is measured in world units, with the container's
        // scale included.
        Polyline line(container->WorldPoints(s));
        for (float distance : Places(line)) {
            int chosen = ChooseItem();
            // A subclass may answer anything, so the index is checked here. A place without an
            // item stays empty, but its distance has already been drawn.
            if (chosen < 0 || chosen >= static_cast<int>(items.size())) continue;
            const Item& item = items[static_cast<size_t>(chosen)];
            if (!item.prefab) continue;
            Place(line, distance, item, parent);
        }
    }
}

std::vector<float> SplineInstantiate::Places(const Polyline& line) {
    std::vector<float> out;
    const float lo = std::min(spacingMin, spacingMax);
    const float hi = std::max(spacingMin, spacingMax);
    // The lower bound also keeps the distance loops moving: a gap of zero or less would never
    // reach the end of the line.
    auto drawSpacing = [&] { return std::max(kMinSpacing, lo + (hi - lo) * NextRandom()); };
    switch (method) {
        case Method::InstanceCount: {
            // The extra 1 gives each whole number an equal share: for 2 to 4, a draw of 0.5 gives
            // 3.5 and so 3 copies. A draw of 0.7 gives 4.1, which the cap at hi brings back to 4.
            const float drawn = lo + (hi - lo + 1.0f) * NextRandom();
            const int n = std::clamp(static_cast<int>(std::floor(std::min(drawn, hi))), 0, kMaxCopiesPerSpline);
            // Both ends get a copy: 5 copies on 8 metres stand at 0, 2, 4, 6 and 8. A single copy
            // goes to the start, which avoids dividing by zero.
            for (int i = 0; i < n; ++i)
                out.push_back(n == 1 ? 0.0f : line.length() * static_cast<float>(i) / static_cast<float>(n - 1));
            break;
        }
        case Method::SpacingDistance:
            // Starts at 0 and leaves the rest open when the next gap does not fit: a gap of 4 on
            // 10 metres gives 0, 4 and 8.
            for (float d = 0.0f; d <= line.length() && static_cast<int>(out.size()) < kMaxCopiesPerSpline;
                 d += drawSpacing())
                out.push_back(d);
            break;
        case Method::LinearDistance:
            // NextAtChord answers a negative distance when the line ends first, and that ends the
            // loop.
            for (float d = 0.0f; d >= 0.0f && static_cast<int>(out.size()) < kMaxCopiesPerSpline;
                 d = line.NextAtChord(d, drawSpacing()))
                out.push_back(d);
            break;
    }
    return out;
}

Vector3 SplineInstantiate::Draw(const Offset& offset) {
    auto axis = [&](bool random, float a, float b) { return random ? a + (b - a) * NextRandom() : a; };
    // One statement per axis fixes the order of the draws as x, y, z. An axis that is not random
    // uses up no draw.
    float x = axis(offset.randomX, offset.min.x, offset.max.x);
    float y = axis(offset.randomY, offset.min.y, offset.max.y);
    float z = axis(offset.randomZ, offset.min.z, offset.max.z);
    return {x, y, z};
}

void SplineInstantiate::Place(const Polyline& line, float distance, const Item& item, Transform* parent) {
    const Vector3 at = line.PositionAt(distance);
    const Vector3 tangent = line.TangentAt(distance);
    const Vector3 containerUp = container->transform()->up();
    // Without a tangent there is no direction to look along, so the container's rotation stands
    // in.
    const Quaternion splineFrame = tangent.sqrMagnitude() > 0.0f
                                       ? Quaternion::LookRotation(tangent, containerUp)
                                       : container->transform()->rotation();
    const Quaternion objectFrame = transform()->rotation();
    Quaternion frame = Quaternion::identity();
    switch (space) {
        case Space::Spline: frame = splineFrame; break;
        case Space::Object: frame = objectFrame; break;
        case Space::World: break;
    }
    Quaternion rotation = frame * AxisAlignment(forwardAxis, upAxis);

    // Captures rotation by reference, so OffsetSpace::Instance means its value at the time of the
    // call. The position offset below therefore uses the copy's axes before the rotation offset
    // turns them.
    auto frameOf = [&](OffsetSpace s) {
        switch (s) {
            case OffsetSpace::Instance: return rotation;
            case OffsetSpace::Spline: return splineFrame;
            case OffsetSpace::Object: return objectFrame;
            case OffsetSpace::World: return Quaternion::identity();
        }
        return rotation;
    };
    const Vector3 position = at + frameOf(positionOffset.space) * Draw(positionOffset);
    const Quaternion turn = Quaternion::Euler(Draw(rotationOffset));
    if (rotationOffset.space == OffsetSpace::Instance) {
        // Multiplying on the right turns the copy about its own axes.
        rotation = rotation * turn;
    } else {
        const Quaternion f = frameOf(rotationOffset.space);
        // Turns about the axes of f: into that frame, turn, and back out, applied on top of the
        // rotation so far. For World, f is the identity and this is just turn * rotation.
        rotation = f * turn * Quaternion::Inverse(f) * rotation;
    }
    const Vector3 scale = Draw(scaleOffset);

    // Normalized because rounding in the chain of products can pull the quaternion off unit
    // length.
    GameObject* copy = Instantiate(item.prefab.get(), position, rotation.normalized(), parent);
    if (!copy) return;
    Transform* t = copy->transform();
    // Multiplies the scale the copy came with: 2 with an offset of 1.5 gives 3.
    t->SetLocalScale(Vector3::Scale(t->localScale(), scale));
    instances_.emplace_back(copy);
}

}  // namespace engine
