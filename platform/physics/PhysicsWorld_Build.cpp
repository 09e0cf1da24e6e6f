// Registration of colliders and bodies, and turning them into Bullet objects.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/PhysicsConstants.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using namespace physics_constants;

namespace {

// Tests the three conditions a component needs to take part: alive, enabled, and on an object that
// is active in its hierarchy. Both activation hooks compare this with the record's active flag, so
// losing any one of the three takes the component out.
bool InSimulation(const Behaviour* b) {
    return b->alive() && b->enabled() && b->gameObject()->activeInHierarchy();
}

// Keeps the list sorted by instance id, so the member order of a body, and the rounding of the
// sums made over it, does not depend on the order in which colliders were handed over. Inserting 5
// into {3, 7} puts it before 7; inserting 7 again changes nothing.
template <class T>
void InsertById(std::vector<T*>& list, T* item) {
    auto it = std::lower_bound(list.begin(), list.end(), item, [](const T* x, const T* y) {
        return x->instanceId() < y->instanceId();
    });
    if (it == list.end() || *it != item) list.insert(it, item);
}

// Leaves the object's scale out: scale goes into the shapes and the member offsets, because a
// Bullet pose should hold just rotation and translation.
btTransform ObjectFrame(const Transform* t) {
    return bt::Pose(t->position(), t->rotation());
}

btTransform ColliderPose(const Collider* c) {
    return bt::Pose(c->worldCenter(), c->transform()->rotation());
}

// Compares exactly, without a tolerance. A tiny rounding error makes it false, which costs a
// compound shape in RebuildBody but does not misplace anything.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin() == btVector3(0, 0, 0) && t.getBasis() == btMatrix3x3::getIdentity();
}

// Visits the components of a hierarchy, destroyed-requested ones included: they stay in the
// simulation until they are actually torn down.
template <class F>
void ForEachComponentBelow(GameObject* go, F&& f) {
    for (auto& c : go->components()) f(c.get());
    for (Transform* child : go->transform()->children())
        ForEachComponentBelow(child->gameObject(), f);
}

}  // namespace

// ---------------------------------------------------------------- registration

void PhysicsWorld::RegisterCollider(Collider* c) {
    ColliderRecord& r = *c->record_;
    if (r.world) return;
    r.world = this;
    r.tag.collider = c;
    // Registering builds nothing and leaves the world's dirty_ alone. The collider starts
    // inactive, and ColliderActivationChanged asks for a refresh once it takes part.
    r.active = false;
    r.dirty = true;
    colliders_.Insert(c);
}

// The exits are delivered last, when the collider is off the list and its record no longer names
// this world, so receivers that call back into the physics layer find the removal complete. The
// record check makes a second call harmless.
void PhysicsWorld::UnregisterCollider(Collider* c) {
    ColliderRecord& r = *c->record_;
    if (r.world != this) return;
    std::vector<PendingTrigger> exits;
    TakeOut(c, exits);
    r.active = false;
    colliders_.Remove(c);
    r.world = nullptr;
    DeliverExits(exits);
}

// Joining and leaving are not symmetric: a collider that joins waits for the next Refresh to be
// placed, while one that leaves is taken out within this call. Calls that do not change the state
// return early.
void PhysicsWorld::ColliderActivationChanged(Collider* c) {
    ColliderRecord& r = *c->record_;
    bool now = InSimulation(c);
    if (now == r.active) return;
    r.active = now;
    r.dirty = true;
    if (now) {
        dirty_ = true;
        return;
    }
    std::vector<PendingTrigger> exits;
    TakeOut(c, exits);
    DeliverExits(exits);
}

void PhysicsWorld::TakeOut(Collider* c, std::vector<PendingTrigger>& exits) {
    // End its pairs while it is still whole, then take it out; the caller tells the receivers
    // once the world is consistent again.
    ColliderRecord& r = *c->record_;
    EndPairsOf(c, exits);
    UnplaceCollider(c);
    // The body link is cleared after UnplaceCollider, which needs it to find the body to take
    // apart. Erasing the collider from the members keeps the coming rebuild from including it
    // again.
    if (r.body) {
        std::erase(r.body->record_->members, c);
        r.body->record_->dirty = true;
        dirty_ = true;
        r.body = nullptr;
    }
    r.dirty = true;
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    ColliderRecord& r = *c->record_;
    r.shapeScale = {-1.0f, -1.0f, -1.0f};  // rebuild the shape at the next placement
    // An inactive collider has nothing placed to replace. Forgetting the shape's scale is enough,
    // since activation marks the record dirty later.
    if (!r.active) return;
    r.dirty = true;
    dirty_ = true;
}

void PhysicsWorld::RegisterBody(Rigidbody* rb) {
    BodyRecord& br = *rb->record_;
    if (br.world) return;
    br.world = this;
    br.active = false;
    br.dirty = true;
    br.body->setUserIndex(kObjectMarker);
    bodies_.Insert(rb);
}

void PhysicsWorld::UnregisterBody(Rigidbody* rb) {
    BodyRecord& br = *rb->record_;
    if (br.world != this) return;
    std::vector<PendingTrigger> exits;
    TakeOut(rb, exits);
    // Constraints left on a body that is going away would reach freed memory in the solver;
    // their owners still delete them.
    btRigidBody* b = br.body.get();
    while (b->getNumConstraintRefs() > 0) world_->removeConstraint(b->getConstraintRef(0));
    br.active = false;
    bodies_.Remove(rb);
    br.world = nullptr;
    // Runs after the record has let go of the world, so the body is neither marked here nor found
    // by TopmostBody at the next refresh. Bodies nested below it can then become outermost and
    // take the colliders over.
    if (rb->gameObject() && rb->gameObject()->alive()) MarkHierarchyDirty(rb->gameObject());
    DeliverExits(exits);
}

// The active flag changes before anything is resolved, because TopmostBody reads it to decide who
// owns the colliders below.
void PhysicsWorld::BodyActivationChanged(Rigidbody* rb) {
    BodyRecord& br = *rb->record_;
    bool now = InSimulation(rb);
    if (now == br.active) return;
    br.active = now;
    br.dirty = true;
    // Colliders below may change hands and bodies below may become (un)nested.
    MarkHierarchyDirty(rb->gameObject());
    if (now) return;
    std::vector<PendingTrigger> exits;
    TakeOut(rb, exits);
    DeliverExits(exits);
}

void PhysicsWorld::TakeOut(Rigidbody* rb, std::vector<PendingTrigger>& exits) {
    // Its colliders leave with it (exits) and are handed on at the next refresh.
    BodyRecord& br = *rb->record_;
    // Pairs end for the whole body before DismantleBody destroys its sensor objects and clears the
    // placed flags; doing it member by member would end later pairs on a half-dismantled body.
    for (Collider* m : br.members) EndPairsOf(m, exits);
    DismantleBody(rb);
    // With no body and a dirty record, each member goes through ResolveCollider again, which gives
    // it to another active body further up or places it as a static collider.
    for (Collider* m : br.members) {
        m->record_->body = nullptr;
        m->record_->dirty = true;
    }
    br.members.clear();
    dirty_ = true;
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    BodyRecord& br = *rb->record_;
    // Changes to an inactive body need no mark, since its activation sets the record dirty and
    // RebuildBody reads the current settings then.
    if (!br.active) return;
    br.dirty = true;
    dirty_ = true;
}

// Marks inactive components too, which is harmless: ResolveCollider leaves an inactive collider
// out, and RebuildBody keeps an inactive body out of the world.
void PhysicsWorld::MarkHierarchyDirty(GameObject* root) {
    ForEachComponentBelow(root, [this](Component* comp) {
        if (!comp->alive()) return;
        if (auto* c = dynamic_cast<Collider*>(comp); c && c->record_->world == this) {
            c->record_->dirty = true;
        } else if (auto* rb = dynamic_cast<Rigidbody*>(comp); rb && rb->record_->world == this) {
            rb->record_->dirty = true;
        }
    });
    dirty_ = true;
}

// Climbs to the root and keeps overwriting the result, so the outermost active body wins, not the
// nearest. For a collider on C in A/B/C with bodies on A and B, the answer is A; if A's body is
// inactive, it is B. The search includes the object itself and gives nullptr when no active body
// is found.
Rigidbody* PhysicsWorld::TopmostBody(const GameObject* go) const {
    Rigidbody* found = nullptr;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->alive() && rb->record_->world == this && rb->record_->active) found = rb;
        }
    }
    return found;
}

// ---------------------------------------------------------------- resolving and building

void PhysicsWorld::Refresh() {
    // Holes left by members taken out since the last refresh close here, once.
    colliders_.Compact();
    bodies_.Compact();
    // Resolving can hand colliders to other bodies and building can release them again; a few
    // rounds settle any hierarchy.
    for (int round = 0; dirty_ && round < 8; ++round) {
        // Cleared before the passes so that they can ask for another round. Colliders go first, so
        // bodies are built from settled member lists. One dirty collider under a body is resolved
        // and built in round 0, which leaves dirty_ set; round 1 finds nothing to do and ends the
        // loop. Work still open after eight rounds stays flagged for the next Refresh.
        dirty_ = false;
        for (Collider* c : colliders_)
            if (c->record_->dirty) ResolveCollider(c);
        for (Rigidbody* rb : bodies_)
            if (rb->record_->dirty) RebuildBody(rb);
    }
}

void PhysicsWorld::ResolveCollider(Collider* c) {
    ColliderRecord& r = *c->record_;
    r.dirty = false;
    if (!r.active) return;
    Rigidbody* want = TopmostBody(c->gameObject());
    // Both branches unplace the collider, and this must happen while r.body still names the old
    // owner: UnplaceCollider uses that link to choose between taking a body apart and removing a
    // static object.
    if (want != r.body) {
        UnplaceCollider(c);
        if (r.body) {
            std::erase(r.body->record_->members, c);
            r.body->record_->dirty = true;
        }
        r.body = want;
        if (want) InsertById(want->record_->members, c);
    } else {
        UnplaceCollider(c);
    }
    // A collider with an owner is not placed here. Its body is marked, and RebuildBody places it
    // together with the other members later in the same round.
    if (want) {
        want->record_->dirty = true;
        dirty_ = true;
    } else {
        PlaceStatic(c);
    }
}

// Reuses the shape while the scale matches exactly. Replacing it lets go of the old shape, so it
// must not be attached to a Bullet object at that moment: PlaceStatic runs after the collider was
// unplaced, and RebuildBody after DismantleBody.
void PhysicsWorld::EnsureShape(Collider* c, const Vector3& scale) {
    ColliderRecord& r = *c->record_;
    if (r.shape && r.shapeScale == scale) return;
    r.shape = c->CreateShape(scale);
    r.shapeScale = scale;
}

// Expects the collider to be unplaced and without a body. Shape, flags and pose are set before the
// object is added, because Bullet computes its broadphase box from them on adding.
void PhysicsWorld::PlaceStatic(Collider* c) {
    ColliderRecord& r = *c->record_;
    EnsureShape(c, c->transform()->lossyScale());
    r.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = r.object.get();
    o->setCollisionShape(r.shape.get());
    // A trigger keeps its overlaps in Bullet's contact data, but the no-response flag stops the
    // solver from pushing anything away from it.
    bool trigger = c->isTrigger();
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    btTransform pose = ColliderPose(c);
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
    o->setFriction(kFriction);
    r.tag.collider = c;
    r.tag.body = nullptr;
    o->setUserPointer(&r.tag);
    o->setUserIndex(kObjectMarker);
    world_->addCollisionObject(o, trigger ? Groups::StaticTrigger : Groups::Static,
                               trigger ? kStaticTriggerMask : kStaticMask);
    // Awake for its first step, which gives its box the contact margin; asleep after it, as
    // Bullet keeps its own static bodies.
    awakeStatics_.push_back(o);
    r.placed = true;
    r.local = btTransform::getIdentity();
    r.version = c->transform()->version();
    c->transform()->Watch();  // its moves are taken from the engine's list, not by scanning
    r.watching = true;
}

void PhysicsWorld::UnplaceCollider(Collider* c) {
    ColliderRecord& r = *c->record_;
    if (!r.placed) return;
    if (r.body) {
        // Its shape is part of the body's: take the body apart; it is rebuilt without it.
        DismantleBody(r.body);
        r.body->record_->dirty = true;
        dirty_ = true;
        return;
    }
    // The raw pointer must leave awakeStatics_ before the object is destroyed, or
    // PutStaticsToSleep would write to freed memory. Bullet must also drop the object before
    // reset() frees it.
    if (r.object) {
        std::erase(awakeStatics_, r.object.get());
        world_->removeCollisionObject(r.object.get());
    }
    // Balances the Watch() of PlaceStatic. The flag keeps the two calls paired, so the transform's
    // watch counts stay right.
    if (r.watching) {
        c->transform()->Unwatch();
        r.watching = false;
    }
    r.object.reset();
    r.placed = false;
}

// Takes the body and its sensors out of Bullet but keeps br.members, so that a rebuild can start
// from them. Calling it on a body already taken apart does no harm, which is why RebuildBody can
// begin with it unconditionally.
void PhysicsWorld::DismantleBody(Rigidbody* rb) {
    BodyRecord& br = *rb->record_;
    btRigidBody* b = br.body.get();
    if (br.inWorld) {
        world_->removeRigidBody(b);
        br.inWorld = false;
    }
    // Swapping in the empty shape after removal leaves the body without a pointer to a member
    // shape that may be replaced next. The compound is emptied from its end, so no remaining child
    // has to move, and is kept for reuse.
    b->setCollisionShape(emptyShape_.get());
    if (br.compound)
        while (br.compound->getNumChildShapes() > 0)
            br.compound->removeChildShapeByIndex(br.compound->getNumChildShapes() - 1);
    for (Collider* m : br.solids) m->record_->placed = false;
    for (Collider* m : br.triggers) {
        ColliderRecord& r = *m->record_;
        if (r.object) world_->removeCollisionObject(r.object.get());
        r.object.reset();
        r.placed = false;
    }
    br.solids.clear();
    br.triggers.clear();
}

// Settles membership first, then computes the member poses and the centre of mass, and last sets
// up shape, mass and pose and adds the body. Sensors come at the end because their poses derive
// from the body's.
void PhysicsWorld::RebuildBody(Rigidbody* rb) {
    BodyRecord& br = *rb->record_;
    br.dirty = false;
    DismantleBody(rb);
    // Hands a member back for resolving in another round. It leaves br.members alone, since the
    // callers are iterating over it and remove the entry themselves.
    auto release = [&](Collider* m) {
        m->record_->body = nullptr;
        m->record_->dirty = true;
        dirty_ = true;
    };
    if (!br.active) {
        for (Collider* m : br.members) release(m);
        br.members.clear();
        return;
    }
    Rigidbody* top = TopmostBody(rb->gameObject());
    if (top != rb) {
        // The flag limits the error to one message per spell of nesting; it is cleared once the
        // body is outermost again, so nesting it anew reports anew.
        if (!br.nested) {
            br.nested = true;
            Log::Error(
                "Rigidbody on '" + rb->gameObject()->name() + "' is inside the rigid body of '" +
                (top ? top->gameObject()->name() : std::string("?")) +
                "'; nested rigid bodies are not supported, so it is ignored and its colliders "
                "belong to the outer body.");
        }
        for (Collider* m : br.members) release(m);
        br.members.clear();
        return;
    }
    br.nested = false;
    // The predicate also does work: a member that went inactive or now belongs under another body
    // is released as it is erased.
    std::erase_if(br.members, [&](Collider* m) {
        if (m->record_->active && TopmostBody(m->gameObject()) == rb) return false;
        release(m);
        return true;
    });

    // Poses of the members in the object's (unscaled) frame.
    Transform* t = rb->transform();
    btTransform frame = ObjectFrame(t);
    btTransform toObject = frame.inverse();
    btVector3 weighted(0, 0, 0);
    float volume = 0.0f;
    int solidCount = 0;
    btVector3 singleCentre(0, 0, 0);
    for (Collider* m : br.members) {
        ColliderRecord& r = *m->record_;
        Vector3 scale = m->transform()->lossyScale();
        EnsureShape(m, scale);
        // A collider on the body's own object gets its offset directly, without a trip through
        // world space and back. This keeps the rotation exactly identity, which the single-shape
        // shortcut below depends on. Scale (2, 1, 1) with centre (0.5, 0, 0) gives the offset (1,
        // 0, 0).
        if (m->gameObject() == rb->gameObject())
            r.local = btTransform(btQuaternion::getIdentity(),
                                  bt::ToBt(Vector3::Scale(scale, m->center())));
        else
            r.local = toObject * ColliderPose(m);
        // Triggers need a local pose but carry no mass, so they must not shift the centre of mass.
        if (m->isTrigger()) continue;
        float v = m->Volume(scale);
        weighted += r.local.getOrigin() * v;
        volume += v;
        singleCentre = r.local.getOrigin();
        ++solidCount;
    }
    // Solids are weighted by volume: volume 1 at x = 0 and volume 3 at x = 4 give 12 / 4 = 3. A
    // single solid uses its own centre, which avoids rounding and a division by zero volume. With
    // no solids, or no volume among several, the centre stays at the object's origin.
    btVector3 com(0, 0, 0);
    if (!rb->autoCenterOfMass_)
        com = bt::ToBt(rb->userCenterOfMass_);
    else if (solidCount == 1)
        com = singleCentre;
    else if (volume > 0.0f)
        com = weighted / volume;
    br.centerOfMass = com;
    btTransform comFrame(btQuaternion::getIdentity(), com);
    btTransform fromCom = comFrame.inverse();
    // Bullet places a body by its centre of mass, so the member poses are shifted to be relative
    // to it: with the centre at x = 3, a member at x = 4 ends up at x = 1.
    for (Collider* m : br.members) {
        ColliderRecord& r = *m->record_;
        r.local = fromCom * r.local;
        (m->isTrigger() ? br.triggers : br.solids).push_back(m);
    }

    btRigidBody* b = br.body.get();
    btCollisionShape* shape = emptyShape_.get();
    // One unrotated solid centred on the centre of mass needs no compound, which saves Bullet a
    // level of indirection. An offset or turned solid still needs one to hold its pose.
    if (br.solids.size() == 1 && IsIdentity(br.solids[0]->record_->local)) {
        shape = br.solids[0]->record_->shape.get();
    } else if (!br.solids.empty()) {
        if (!br.compound)
            br.compound =
                std::make_unique<btCompoundShape>(true, static_cast<int>(br.solids.size()));
        // DismantleBody left the compound empty, so child index i corresponds to br.solids[i].
        for (size_t i = 0; i < br.solids.size(); ++i) {
            ColliderRecord& r = *br.solids[i]->record_;
            br.compound->addChildShape(r.local, r.shape.get());
        }
        shape = br.compound.get();
    }
    b->setCollisionShape(shape);

    bool kinematic = rb->isKinematic();
    // Both bits are cleared because setMassProps with zero mass raises the static flag, so a body
    // that was kinematic carries the two of them.
    int flags = b->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) {
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setMassProps(0, btVector3(0, 0, 0));
        // A kinematic body has no motion of its own to keep it awake; without this state it could
        // fall asleep and its moves would not wake what it touches.
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b->setCollisionFlags(flags);
        // Without solids there is no geometry to derive inertia from, and Bullet treats zero
        // inertia as unable to turn. A mass of 3 gets 0.5 on each axis.
        btVector3 inertia(0, 0, 0);
        if (br.solids.empty())
            inertia = btVector3(1, 1, 1) * (rb->mass_ / 6.0f);  // a unit cube's
        else
            shape->calculateLocalInertia(rb->mass_, inertia);
        b->setMassProps(rb->mass_, inertia);
        // Undoes the sleepless state only when the kinematic phase caused it; one set on a dynamic
        // body for other reasons survives the rebuild.
        if (b->getActivationState() == DISABLE_DEACTIVATION && br.wasKinematic)
            b->forceActivationState(ACTIVE_TAG);
    }
    br.wasKinematic = kinematic;
    b->setFriction(kFriction);
    b->setSleepingThresholds(kSleepLinear, kSleepAngular);
    rb->ApplyDamping();
    rb->ApplyFactors();
    // The interpolation pose is set to the same value so that no velocity is derived from the
    // jump. The world inertia tensor depends on the rotation and is therefore updated after the
    // pose.
    btTransform pose = frame * comFrame;
    b->setWorldTransform(pose);
    b->setInterpolationWorldTransform(pose);
    b->updateInertiaTensor();
    b->setUserPointer(&br.tag);
    b->setUserIndex(kObjectMarker);
    int group = kinematic ? Groups::Kinematic : Groups::Dynamic;
    // A body without solids gets an empty mask: it meets nothing but is still simulated, so
    // gravity and constraints act on it.
    int mask = br.solids.empty() ? 0 : (kinematic ? kKinematicMask : kDynamicMask);
    world_->addRigidBody(b, group, mask);
    // Must follow addRigidBody, which hands the world's gravity to a dynamic body and would
    // overwrite a setting applied earlier.
    rb->ApplyGravityFlag();
    if (!kinematic) b->activate(true);
    br.inWorld = true;
    br.version = t->version();
    for (Collider* m : br.solids) m->record_->placed = true;
    for (Collider* m : br.triggers) PlaceBodyTrigger(rb, m);
    // Stores how far the member's version is ahead of the body's, not the version itself. With 12
    // against 9 the record holds 3; moving the body's object raises both and keeps 3, while moving
    // the child alone gives 4, which TakeTransforms takes as a reason to rebuild.
    for (Collider* m : br.members) m->record_->version = m->transform()->version() - br.version;
}

// A sensor is a separate object that follows the body, because one body cannot have both solid and
// non-responding shapes. It needs the body's world pose and r.local relative to the centre of
// mass, so it runs after both are set.
void PhysicsWorld::PlaceBodyTrigger(Rigidbody* rb, Collider* c) {
    BodyRecord& br = *rb->record_;
    ColliderRecord& r = *c->record_;
    r.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = r.object.get();
    o->setCollisionShape(r.shape.get());
    o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o->forceActivationState(DISABLE_DEACTIVATION);
    btTransform pose = br.body->getWorldTransform() * r.local;
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
    r.tag.collider = c;
    r.tag.body = rb;
    o->setUserPointer(&r.tag);
    o->setUserIndex(kObjectMarker);
    // Never against its own body or the body's other sensors.
    o->setIgnoreCollisionCheck(br.body.get(), true);
    // Sensors not yet placed have no object and are skipped; they enter the pair when their own
    // turn comes. The pointers stay valid because DismantleBody destroys a body's sensors
    // together.
    for (Collider* other : br.triggers)
        if (other != c && other->record_->object)
            o->setIgnoreCollisionCheck(other->record_->object.get(), true);
    world_->addCollisionObject(o, Groups::BodyTrigger, kBodyTriggerMask);
    r.placed = true;
}

void PhysicsWorld::UpdateBodyTriggers(Rigidbody* rb) {
    BodyRecord& br = *rb->record_;
    const btTransform& body = br.body->getWorldTransform();
    for (Collider* m : br.triggers) {
        btCollisionObject* o = m->record_->object.get();
        if (!o) continue;
        btTransform pose = body * m->record_->local;
        o->setWorldTransform(pose);
        o->setInterpolationWorldTransform(pose);
    }
}

// ---------------------------------------------------------------- Transforms in and out

void PhysicsWorld::CollectMovedStatics(Transform* t) {
    // Skips whole subtrees without watched colliders, so moving a large hierarchy stays cheap. The
    // count has to include the transform's own watches, since it is tested before them.
    if (t->watchesBelow() == 0) return;
    if (t->ownWatches() > 0)
        for (auto& comp : t->gameObject()->components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->record_->watching)
                movedStatics_.push_back(c);
    for (Transform* child : t->children()) CollectMovedStatics(child);
}

void PhysicsWorld::TakeTransforms() {
    // Static colliders: only those below a transform that changed, in id order as the scan was.
    Engine::Get().TakeMovedTransforms(movedTransforms_);
    movedStatics_.clear();
    for (Transform* t : movedTransforms_) CollectMovedStatics(t);
    std::sort(movedStatics_.begin(), movedStatics_.end(), [](const Collider* x, const Collider* y) {
        return x->instanceId() < y->instanceId();
    });
    // A collider is collected twice when both its object and an ancestor are in the moved list.
    // Sorting by id puts the copies side by side for unique().
    movedStatics_.erase(std::unique(movedStatics_.begin(), movedStatics_.end()),
                        movedStatics_.end());
    for (Collider* c : movedStatics_) {
        ColliderRecord& r = *c->record_;
        if (!r.placed || r.body || !r.object) continue;
        unsigned v = c->transform()->version();
        if (v == r.version) continue;
        r.version = v;
        // A new scale needs a new shape; a new parent may put it under a body.
        if (c->transform()->lossyScale() != r.shapeScale || TopmostBody(c->gameObject())) {
            // Left to the next Refresh, which places the collider anew; just moving the object
            // would keep the wrong shape or owner.
            r.dirty = true;
            dirty_ = true;
            continue;
        }
        btTransform pose = ColliderPose(c);
        r.object->setWorldTransform(pose);
        r.object->setInterpolationWorldTransform(pose);
        // Updates the broadphase box at once, so the object can be found at its new place before
        // the next step.
        world_->updateSingleAabb(r.object.get());
        // Awake for the next step, so that it meets resting bodies where it now is.
        if (!r.object->isActive()) {
            // An object that is still awake is already in awakeStatics_, so testing for sleep
            // first avoids a second entry.
            r.object->setActivationState(ACTIVE_TAG);
            awakeStatics_.push_back(r.object.get());
        }
    }
    for (Rigidbody* rb : bodies_) {
        BodyRecord& br = *rb->record_;
        if (!br.inWorld) continue;
        btRigidBody* b = br.body.get();
        Transform* t = rb->transform();
        unsigned v = t->version();
        bool moved = false;
        btTransform comFrame(btQuaternion::getIdentity(), br.centerOfMass);
        // RebuildBody and WriteBack record the version they leave behind, so a difference here
        // means that something else changed the Transform.
        if (v != br.version) {
            br.version = v;
            if (TopmostBody(rb->gameObject()) != rb) {
                br.dirty = true;
                dirty_ = true;
                continue;
            }
            // A changed member scale asks for a rebuild, but the pose is still applied below, so
            // the body is not left at its old place meanwhile.
            for (Collider* m : br.members)
                if (m->transform()->lossyScale() != m->record_->shapeScale) {
                    br.dirty = true;
                    dirty_ = true;
                }
            // Moved by its Transform: a teleport, for kinematic bodies too (no push velocity).
            btTransform pose = ObjectFrame(t) * comFrame;
            b->setWorldTransform(pose);
            b->setInterpolationWorldTransform(pose);
            if (!rb->isKinematic()) b->activate(true);
            moved = true;
        }
        // A request for just one half takes the other from the body's current pose. It runs after
        // the teleport above, so when both happen in one step a kinematic body's push is measured
        // from the teleported pose.
        if (br.hasMovePosition || br.hasMoveRotation) {
            Vector3 p = br.hasMovePosition ? br.movePosition : rb->position();
            Quaternion q = br.hasMoveRotation ? br.moveRotation : rb->rotation();
            br.hasMovePosition = br.hasMoveRotation = false;
            btTransform pose = bt::Pose(p, q) * comFrame;
            // For a kinematic body the interpolation pose stays behind on purpose: a move of 0.1
            // within a 0.02 s step becomes a velocity of 5. A dynamic body gets both poses and
            // jumps without gaining speed.
            b->setWorldTransform(pose);
            if (rb->isKinematic()) {
                // Bullet derives the kinematic velocity from the previous pose, so the move pushes.
            } else {
                b->setInterpolationWorldTransform(pose);
                b->activate(true);
            }
            // Tells WriteBack to copy this pose to the Transform, which it otherwise does not do
            // for kinematic bodies.
            br.moved = true;
            moved = true;
        }
        for (Collider* m : br.members) {
            ColliderRecord& r = *m->record_;
            if (m->transform()->version() - v != r.version) {
                br.dirty = true;
                dirty_ = true;
            }
        }
        if (moved) UpdateBodyTriggers(rb);
    }
}

void PhysicsWorld::PutStaticsToSleep() {
    // Bullet skips pairs in which neither object is awake, so resting bodies on sleeping statics
    // cost no contact work.
    for (btCollisionObject* o : awakeStatics_) o->setActivationState(ISLAND_SLEEPING);
    awakeStatics_.clear();
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        BodyRecord& br = *rb->record_;
        if (!br.inWorld) continue;
        btRigidBody* b = br.body.get();
        // A dynamic body is written if it was active or still is, so one that fell asleep during
        // the step still gets its final pose. Resting bodies are skipped, which leaves their
        // Transforms' versions unchanged.
        bool write = rb->isKinematic() ? br.moved : (br.wasActive || b->isActive());
        br.moved = false;
        if (!write) continue;
        const btTransform& w = b->getWorldTransform();
        Transform* t = rb->transform();
        // Turns the centre-of-mass pose back into the object's: with the centre at (0, 1, 0) and
        // an unrotated body at y = 5, the object goes to y = 4.
        t->SetPositionAndRotation(bt::FromBt(w * (-br.centerOfMass)), bt::FromBt(w.getRotation()));
        // Recording the version after the write keeps TakeTransforms from mistaking it for a
        // teleport, which would reset the interpolation pose and wake the body.
        br.version = t->version();
        UpdateBodyTriggers(rb);
    }
}

}  // namespace engine
