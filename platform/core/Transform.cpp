/*
 * World poses are computed on demand by walking the parent links, with nothing cached, so a moved
 * parent costs its children no work. World-space setters convert their value into the parent's
 * space and go through the local setters, which end in Touch to raise the version and queue a
 * watched transform once. Re-parenting has to keep the child and root lists, the ancestors' watch
 * counts, the object's scene and its active state in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
// A zero divisor gives 0 on that axis instead of infinity or NaN: (4, 6, 5) over (2, 0, 1) is (2,
// 0, 5).
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto d = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& r) {
    // Normalizing keeps rounding errors from building up when Rotate multiplies onto the stored
    // value again and again.
    localRotation_ = r.normalized();
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then offset: with scale 2, no rotation and position x = 1, local x = 3
    // becomes 7 in the parent's space.
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes the ancestors first, outermost first, then this transform's steps in reverse: 7 goes
    // back to (7 - 1) / 2 = 3. An axis scaled to 0 answers 0.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies axis by axis and ignores rotations, so it is only approximate for a rotated child
// under a non-uniform scale.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& r) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - position();
    // Within about a millionth of a unit there is no usable direction, so the rotation stays as it
    // is.
    if (dir.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(dir, up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child out of bounds: " + std::to_string(index) + " of '" +
                   gameObject()->name() + "'");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = slash == std::string_view::npos ? path : path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name() != first) continue;
        if (slash == std::string_view::npos) return c;
        // A failed branch doesn't end the search: a later sibling of the same name may still hold
        // the rest of the path.
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

// Starts at the transform itself, so it counts as its own child; SetParent relies on this to
// refuse self-parenting.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    SceneRecord* scene = gameObject()->sceneRecord();
    if (!scene) return 0;
    auto it = std::find(scene->roots.begin(), scene->roots.end(), gameObject());
    return static_cast<int>(it - scene->roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    // The index applies to the list without this child: moving A to 2 in [A, B, C] leaves [B, C],
    // then gives [B, C, A].
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::QueueMoved() {
    // While this flag is set Touch doesn't queue again, so repeated changes make one entry.
    moveQueued_ = true;
    Engine::Get().QueueMovedTransform(this);
}

void Transform::AdjustWatches(int delta) {
    ownWatches_ = static_cast<unsigned>(static_cast<int>(ownWatches_) + delta);
    AddToChain(delta);
}

void Transform::AddToChain(int delta) {
    // Begins with this transform, so watchesBelow_ includes its own watches and Touch needs to
    // test just one counter.
    for (Transform* t = this; t; t = t->parent_)
        t->watchesBelow_ = static_cast<unsigned>(static_cast<int>(t->watchesBelow_) + delta);
}

unsigned Transform::version() const {
    unsigned v = 0;
    // Summing the chain lets a parent's change show in its descendants without visiting them.
    for (const Transform* t = this; t; t = t->parent_) v += t->localVersion_;
    return v;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '" + newParent->gameObject()->name() + "' is inside '" +
                   gameObject()->name() + "'; a transform can't be its own ancestor.");
        return;
    }
    // Read before the links change, since these values are computed through parent_.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    Engine& e = Engine::Get();
    GameObject* go = gameObject();
    // The watches below move with the subtree.
    const int watches = static_cast<int>(watchesBelow_);
    // The old ancestors must give up the subtree's watches while parent_ still leads to them.
    if (watches > 0 && parent_) parent_->AddToChain(-watches);
    if (parent_) std::erase(parent_->children_, this);
    else e.RemoveRoot(go);
    parent_ = newParent;
    if (watches > 0 && parent_) parent_->AddToChain(watches);
    if (parent_) {
        parent_->children_.push_back(this);
        e.SetObjectScene(go, parent_->gameObject()->sceneRecord());
    } else {
        e.AddRoot(go);
    }

    if (keepWorld) {
        if (parent_) {
            // Fields are written directly, so the single Touch below covers the whole move.
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = (Quaternion::Inverse(parent_->rotation()) * worldRot).normalized();
            localScale_ = SafeDivide(worldScale, parent_->lossyScale());
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    Touch();
    // Without a parent, the object is treated as having an active one.
    go->RefreshActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

}  // namespace engine
