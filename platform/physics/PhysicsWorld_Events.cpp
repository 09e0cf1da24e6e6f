// Trigger and collision reports: gathered from Bullet's manifolds after a step, delivered after.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsConstants.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using namespace physics_constants;

namespace {

// Turns Bullet's contact manifolds into trigger enter, stay and exit calls and collision enter
// calls, in two phases. GatherEvents compares what touches in the current step with the sorted
// lists triggerPairs_ and contactStates_, brings those lists up to date and queues events;
// DeliverPending then calls the receivers from the queues. Pairs are keyed by instance id, smaller
// id first, and the binary searches and merges depend on that order. Since a callback can destroy
// objects or end pairs, delivery checks the state again before it calls the next receiver.
// Collision velocities come from SampleVelocities, so it has to run before GatherEvents reads
// them.
template <class A, class B>
bool KeyLess(const A& x, const B& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
}

bool IsDynamicBody(const BodyTag* tag) {
    return tag->body && !tag->body->isKinematic();
}

// Keeps the receiver list of one delivery level alive while nested deliveries use others.
class ReceiverLevel {
public:
    // Takes the list at the current depth and raises the depth, so a delivery started inside a
    // callback gets the next list instead of clearing the one being walked. Growing the outer
    // vector moves the inner ones: iterators into a list survive that, but list_ of an outer level
    // does not, so list() must not be called again after a callback.
    ReceiverLevel(std::vector<std::vector<Behaviour*>>& stack, int& depth) : depth_(depth) {
        if (static_cast<int>(stack.size()) <= depth) stack.resize(static_cast<size_t>(depth) + 1);
        list_ = &stack[static_cast<size_t>(depth)];
        list_->clear();
        ++depth_;
    }
    // Lowering the depth here covers the early returns in the send lambdas too. The vector stays
    // in the stack, so its capacity is reused by the next delivery at this depth.
    ~ReceiverLevel() { --depth_; }
    ReceiverLevel(const ReceiverLevel&) = delete;
    ReceiverLevel& operator=(const ReceiverLevel&) = delete;
    std::vector<Behaviour*>& list() { return *list_; }

private:
    std::vector<Behaviour*>* list_;
    int& depth_;
};

// The behaviours of an object that hear `message`.
void CollectBehaviours(GameObject* go, unsigned message, std::vector<Behaviour*>& out) {
    // A null object is a normal input: BodyObjectOf returns nullptr when there is no separate body
    // object to tell. The function appends without clearing, which lets a caller add the body's
    // receivers after the collider's own.
    if (!go || !go->alive()) return;
    for (Behaviour* b : go->physicsReceivers())
        if ((b->messages() & message) && b->alive()) out.push_back(b);
}

// The entry for (a, b) in a list sorted by key, or nullptr.
template <class T>
T* FindPair(std::vector<T>& list, std::uint64_t a, std::uint64_t b) {
    // lower_bound gives the first entry not less than the key, which need not be equal to it. With
    // (2,5) and (2,9) in the list, a search for (2,7) lands on (2,9), so the final comparison
    // turns it into nullptr. The returned pointer is good only until the list changes.
    auto it = std::lower_bound(list.begin(), list.end(), std::pair(a, b),
                               [](const T& x, const std::pair<std::uint64_t, std::uint64_t>& key) {
                                   return x.a != key.first ? x.a < key.first : x.b < key.second;
                               });
    return it != list.end() && it->a == a && it->b == b ? &*it : nullptr;
}

}  // namespace

void PhysicsWorld::ClearSensorManifolds() {
    // Bullet keeps old points of pairs that the solver never touches; without this, sensors
    // report objects that have already left for a few more steps.
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        // One side without contact response is enough, the same test by which GatherEvents treats
        // a manifold as a sensor. Clearing drops the points but leaves the manifold with the
        // dispatcher, so the count and indices of this loop stay right.
        if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse())
            m->clearManifold();
    }
}

void PhysicsWorld::SampleVelocities() {
    for (Rigidbody* rb : bodies_) {
        BodyRecord& br = *rb->record_;
        if (!br.inWorld) continue;
        btRigidBody* b = br.body.get();
        br.wasActive = b->isActive();
        if (rb->isKinematic())
            br.sampledVelocity = (b->getWorldTransform().getOrigin() -
                                  b->getInterpolationWorldTransform().getOrigin()) /
                                 kStep;
        else
            br.sampledVelocity = b->getLinearVelocity();
    }
}

void PhysicsWorld::GatherEvents() {
    // Pairs and touches already known are marked where they stand; only the ones that began
    // this step are collected and sorted, so a steady step sorts nothing.
    scratchPairs_.clear();
    scratchContacts_.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // The marker has to be checked before the casts below: only for objects that carry it is
        // the user pointer taken to be a BodyTag.
        if (o0->getUserIndex() != kObjectMarker || o1->getUserIndex() != kObjectMarker) continue;
        auto* t0 = static_cast<const BodyTag*>(o0->getUserPointer());
        auto* t1 = static_cast<const BodyTag*>(o1->getUserPointer());
        // Colliders of one body don't report each other. The null test matters because two
        // colliders without a body also have equal pointers, and a sensor pair of that kind must
        // still get through.
        if (t0->body && t0->body == t1->body) continue;
        bool sensor = !o0->hasContactResponse() || !o1->hasContactResponse();
        // Solid contacts need at least one dynamic body, so kinematic against static or kinematic
        // against kinematic gives no collision event. Sensors are exempt from this: a kinematic
        // body entering a static trigger is reported.
        if (!sensor && !IsDynamicBody(t0) && !IsDynamicBody(t1)) continue;
        // The points of a manifold mostly name the same two colliders: look each pair up once.
        // Between two single shapes they all do, so the first touching point settles a pair
        // already known.
        Collider* only0 = SingleColliderOf(o0);
        Collider* only1 = SingleColliderOf(o1);
        const bool onePair = only0 && only1;
        const Collider* lastA = nullptr;
        const Collider* lastB = nullptr;
        bool lastIsNew = false;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            float d = pt.getDistance();
            // Bullet's distance is negative when shapes overlap. A sensor needs real overlap, so a
            // distance of exactly 0 doesn't count, while solids count up to kTouchDistance.
            // Written as negated comparisons, both tests also reject NaN.
            if (sensor ? !(d < 0.0f) : !(d <= kTouchDistance)) continue;
            Collider* c0 = only0 ? only0 : ColliderOf(o0, pt.m_index0);
            Collider* c1 = only1 ? only1 : ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Bullet may hand over the two objects in either order; sorting by instance id gives
            // the pair one key. Ids 9 and 4 are stored as a = 4, b = 9 whichever came first.
            bool swap = c1->instanceId() < c0->instanceId();
            Collider* ca = swap ? c1 : c0;
            Collider* cb = swap ? c0 : c1;
            const bool samePair = ca == lastA && cb == lastB;
            lastA = ca;
            lastB = cb;
            if (sensor) {
                // Only the pair of the previous point is remembered. If the points alternate
                // between pairs, a new pair is pushed more than once, and the sort and unique
                // after the loop remove the repeats.
                if (!samePair) {
                    TriggerPair* known = FindPair(triggerPairs_, ca->instanceId(), cb->instanceId());
                    if (known)
                        known->seen = step_;
                    else
                        scratchPairs_.push_back({ca->instanceId(), cb->instanceId(), ca, cb});
                }
                if (onePair) break;
                continue;
            }
            if (!samePair) {
                ContactState* known = FindPair(contactStates_, ca->instanceId(), cb->instanceId());
                if (known) known->lastStep = step_;
                // Kept across points: while the pair stays the same, a known one skips its
                // remaining points, but a new one goes on to collect every touching point for its
                // enter event.
                lastIsNew = !known;
            }
            if (!lastIsNew) {
                if (onePair) break;
                continue;
            }
            Vector3 onA = bt::FromBt(pt.getPositionWorldOnA());
            Vector3 onB = bt::FromBt(pt.getPositionWorldOnB());
            Vector3 normal = bt::FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
            // Bullet's normal points towards body0. Negating it when the sides are swapped keeps
            // one rule for the stored contact: the normal points from collider b towards collider
            // a. DeliverCollision relies on this when it flips the normals for b.
            if (swap) {
                std::swap(onA, onB);
                normal = -normal;
            }
            scratchContacts_.push_back({ca->instanceId(), cb->instanceId(), ca, cb, onA, onB,
                                        normal, d,
                                        static_cast<std::uint32_t>(scratchContacts_.size())});
        }
    }

    // Triggers: the pairs not seen this step end, the new ones begin, the others stay.
    std::sort(scratchPairs_.begin(), scratchPairs_.end(), KeyLess<TriggerPair, TriggerPair>);
    // unique removes only neighbouring duplicates, hence the sort before it. Pushes of (1,2),
    // (1,3), (1,2) become (1,2), (1,2), (1,3) and end as two pairs, so each new pair gets a single
    // enter.
    scratchPairs_.erase(std::unique(scratchPairs_.begin(), scratchPairs_.end(),
                                    [](const TriggerPair& x, const TriggerPair& y) {
                                        return x.a == y.a && x.b == y.b;
                                    }),
                        scratchPairs_.end());
    pendingTriggers_.clear();
    auto add = [this](TriggerEvent kind, const TriggerPair& p) {
        bool exit = kind == TriggerEvent::Exit;
        // The body objects are looked up now and travel with the event. The last two values tell
        // which sides an exit is owed to: an exit copies the pair's entered flags, while for
        // enters and stays they are simply true.
        pendingTriggers_.push_back({kind, p.ca, p.cb, BodyObjectOf(p.ca), BodyObjectOf(p.cb),
                                    !exit || p.enteredA, !exit || p.enteredB});
    };
    // Exits first, so a collider moving from one zone into the next leaves before it enters.
    for (const TriggerPair& p : triggerPairs_)
        if (p.seen != step_) add(TriggerEvent::Exit, p);
    // Then enters and stays, each in key order.
    for (TriggerPair& p : scratchPairs_) {
        p.seen = step_;
        add(TriggerEvent::Enter, p);
    }
    // Runs before the new pairs are merged in, so a pair that began in this step gets its enter
    // now and its first stay in the next step at the earliest.
    for (const TriggerPair& p : triggerPairs_)
        if (p.seen == step_) add(TriggerEvent::Stay, p);
    std::erase_if(triggerPairs_, [this](const TriggerPair& p) { return p.seen != step_; });
    if (!scratchPairs_.empty()) {
        mergedPairs_.clear();
        // Both inputs are sorted and share no key, since scratchPairs_ took only pairs that
        // FindPair missed. Merging therefore keeps triggerPairs_ sorted and unique without sorting
        // it again, and the swap keeps both buffers for reuse.
        std::merge(triggerPairs_.begin(), triggerPairs_.end(), scratchPairs_.begin(),
                   scratchPairs_.end(), std::back_inserter(mergedPairs_),
                   KeyLess<TriggerPair, TriggerPair>);
        triggerPairs_.swap(mergedPairs_);
    }

    // Contacts: an enter when a pair starts touching; the pair lasts until it has been apart
    // for a few steps.
    pendingCollisions_.clear();
    if (!scratchContacts_.empty()) {
        std::sort(scratchContacts_.begin(), scratchContacts_.end(),
                  [](const RawContact& x, const RawContact& y) {
                      // Equal keys fall back to the order of gathering, because std::sort alone
                      // may shuffle equal elements. This puts the points of one pair next to each
                      // other, in a repeatable order, for the grouping loop below.
                      if (x.a != y.a || x.b != y.b) return KeyLess(x, y);
                      return x.order < y.order;
                  });
        scratchStates_.clear();
        for (size_t i = 0; i < scratchContacts_.size();) {
            size_t end = i;
            while (end < scratchContacts_.size() &&
                   scratchContacts_[end].a == scratchContacts_[i].a &&
                   scratchContacts_[end].b == scratchContacts_[i].b)
                ++end;
            const RawContact& first = scratchContacts_[i];
            scratchStates_.push_back({first.a, first.b, step_});
            PendingCollision pc;
            pc.a = first.ca;
            pc.b = first.cb;
            pc.aBody = first.ca->record_->body;
            pc.bBody = first.cb->record_->body;
            pc.aVelocity = pc.aBody ? bt::FromBt(pc.aBody->record_->sampledVelocity) : Vector3();
            pc.bVelocity = pc.bBody ? bt::FromBt(pc.bBody->record_->sampledVelocity) : Vector3();
            // Both sides get the same points, midway between the two surfaces.
            for (size_t k = i; k < end; ++k) {
                const RawContact& rc = scratchContacts_[k];
                pc.contacts.push_back(
                    {(rc.onA + rc.onB) * 0.5f, rc.normal, rc.distance, rc.ca, rc.cb});
            }
            // The deepest contact comes first: a separation of -0.02 goes before 0.001. The stable
            // sort leaves points of equal depth in the order they were gathered.
            std::stable_sort(pc.contacts.begin(), pc.contacts.end(),
                             [](const ContactPoint& x, const ContactPoint& y) {
                                 return x.separation < y.separation;
                             });
            pendingCollisions_.push_back(std::move(pc));
            i = end;
        }
        mergedStates_.clear();
        std::merge(contactStates_.begin(), contactStates_.end(), scratchStates_.begin(),
                   scratchStates_.end(), std::back_inserter(mergedStates_),
                   KeyLess<ContactState, ContactState>);
        contactStates_.swap(mergedStates_);
    }
    // Keeps a pair through short gaps so that a jittering contact doesn't enter again. If
    // kContactGraceSteps were 3 and the last touch was in step 10, the pair would survive steps 11
    // to 13 and be dropped in step 14. A touch in step 14 itself would still find it, because the
    // lookup above comes before this erase.
    std::erase_if(contactStates_, [this](const ContactState& s) {
        return step_ - s.lastStep > kContactGraceSteps;
    });
}

GameObject* PhysicsWorld::BodyObjectOf(const Collider* c) const {
    Rigidbody* rb = c->record_->body;
    // Returns nullptr when the body sits on the collider's own object, because that object is
    // already told as the collider's and would otherwise hear the event twice.
    if (!rb || !rb->alive() || rb->gameObject() == c->gameObject()) return nullptr;
    return rb->gameObject();
}

PhysicsWorld::TriggerPair* PhysicsWorld::CurrentPair(const Collider* a, const Collider* b) {
    if (!a->alive() || !b->alive()) return nullptr;
    // The result points into triggerPairs_, so callers look it up again after each callback rather
    // than keep it.
    return FindPair(triggerPairs_, a->instanceId(), b->instanceId());
}

void PhysicsWorld::DeliverPending() {
    if (pendingTriggers_.empty() && pendingCollisions_.empty()) return;
    std::vector<PendingTrigger> triggers;
    std::vector<PendingCollision> collisions;
    // The queues are emptied into locals first, so that callbacks which touch the pending lists
    // don't disturb the loops below. Triggers are delivered before collisions.
    triggers.swap(pendingTriggers_);
    collisions.swap(pendingCollisions_);
    for (const PendingTrigger& e : triggers) DeliverTrigger(e, e.kind != TriggerEvent::Exit);
    for (const PendingCollision& e : collisions) DeliverCollision(e);
    // Hand the buffers back so steady steps allocate nothing.
    triggers.clear();
    // The old buffer goes back only if nothing was queued during delivery; swapping regardless
    // would throw the new events away.
    if (pendingTriggers_.empty()) pendingTriggers_.swap(triggers);
    collisions.clear();
    if (pendingCollisions_.empty()) pendingCollisions_.swap(collisions);
}

void PhysicsWorld::DeliverExits(const std::vector<PendingTrigger>& exits) {
    // These pairs are already gone from triggerPairs_, as after EndPairsOf, so requiring a current
    // pair would suppress every exit.
    for (const PendingTrigger& e : exits) DeliverTrigger(e, false);
}

void PhysicsWorld::DeliverTrigger(const PendingTrigger& e, bool requireCurrent) {
    // Exits are always delivered to a side that heard the enter, even when the other collider
    // has just been destroyed by an earlier receiver (its memory lasts until the end of the
    // frame; receivers may check other.alive()). Enters and stays need the pair to still be
    // there.
    const unsigned message = e.kind == TriggerEvent::Enter  ? Behaviour::kTriggerEnter
                             : e.kind == TriggerEvent::Stay ? Behaviour::kTriggerStay
                                                            : Behaviour::kTriggerExit;
    auto send = [&](Collider* self, GameObject* selfBody, Collider* other, bool sideA) {
        if (!requireCurrent && !(sideA ? e.toA : e.toB)) return;
        ReceiverLevel level(receiverStack_, receiverDepth_);
        auto& list = level.list();
        CollectBehaviours(self->gameObject(), message, list);
        if (selfBody != self->gameObject()) CollectBehaviours(selfBody, message, list);
        if (requireCurrent) {
            // A side with nobody to hear still hears the enter: its exit is owed later.
            if (list.empty() && e.kind != TriggerEvent::Enter) return;
            TriggerPair* pair = CurrentPair(e.a, e.b);
            if (!pair) return;
            // Set before the callbacks run: if one of them ends the pair, EndPairsOf copies the
            // flag into the exit, and this side still gets the exit that matches its enter.
            if (e.kind == TriggerEvent::Enter) (sideA ? pair->enteredA : pair->enteredB) = true;
        }
        for (Behaviour* b : list) {
            if (!b->alive() || !b->isActiveAndEnabled()) continue;
            // Checked before every call, since the previous receiver may have ended the pair. The
            // remaining receivers of this side then hear nothing more of this enter or stay.
            if (requireCurrent && !CurrentPair(e.a, e.b)) return;
            switch (e.kind) {
                case TriggerEvent::Enter:
                    Engine::Guard(b, "OnTriggerEnter", [&] { b->OnTriggerEnter(*other); });
                    break;
                case TriggerEvent::Stay:
                    Engine::Guard(b, "OnTriggerStay", [&] { b->OnTriggerStay(*other); });
                    break;
                case TriggerEvent::Exit:
                    Engine::Guard(b, "OnTriggerExit", [&] { b->OnTriggerExit(*other); });
                    break;
            }
        }
    };
    // The trigger side hears first.
    if (e.b->isTrigger() && !e.a->isTrigger()) {
        send(e.b, e.bBodyObject, e.a, false);
        send(e.a, e.aBodyObject, e.b, true);
    } else {
        send(e.a, e.aBodyObject, e.b, true);
        send(e.b, e.bBodyObject, e.a, false);
    }
}

void PhysicsWorld::DeliverCollision(const PendingCollision& e) {
    // Stricter than the trigger check: both colliders must be alive and active, and a body that
    // was there when the event was gathered must still be alive.
    auto stillThere = [&] {
        return e.a->alive() && e.b->alive() && e.a->record_->active && e.b->record_->active &&
               (!e.aBody || e.aBody->alive()) && (!e.bBody || e.bBody->alive());
    };
    if (!stillThere()) return;
    std::vector<ContactPoint> flipped;
    flipped.reserve(e.contacts.size());
    for (const ContactPoint& p : e.contacts)
        flipped.push_back({p.point, -p.normal, p.separation, e.b, e.a});
    // Relative velocity is the other side's minus the receiver's own. If a moves at 3 m/s towards
    // a resting b, a is given -3 along that axis and b is given +3.
    Collision forA(e.b, e.bBody, e.bVelocity - e.aVelocity, e.contacts);
    Collision forB(e.a, e.aBody, e.aVelocity - e.bVelocity, std::move(flipped));
    auto send = [&](Collider* self, Rigidbody* body, const Collision& collision) {
        ReceiverLevel level(receiverStack_, receiverDepth_);
        auto& list = level.list();
        CollectBehaviours(self->gameObject(), Behaviour::kCollisionEnter, list);
        if (body && body->gameObject() != self->gameObject())
            CollectBehaviours(body->gameObject(), Behaviour::kCollisionEnter, list);
        for (Behaviour* b : list) {
            if (!stillThere()) return;
            if (!b->alive() || !b->isActiveAndEnabled()) continue;
            Engine::Guard(b, "OnCollisionEnter", [&] { b->OnCollisionEnter(collision); });
        }
    };
    send(e.a, e.aBody, forA);
    if (stillThere()) send(e.b, e.bBody, forB);
}

void PhysicsWorld::EndPairsOf(Collider* c, std::vector<PendingTrigger>& exits) {
    std::uint64_t id = c->instanceId();
    // Removing entries keeps the order of the rest, so the list stays sorted. The exits are only
    // collected here, with the entered flags saved before the pair disappears; the caller has them
    // delivered afterwards.
    std::erase_if(triggerPairs_, [&](const TriggerPair& p) {
        if (p.a != id && p.b != id) return false;
        exits.push_back({TriggerEvent::Exit, p.ca, p.cb, BodyObjectOf(p.ca), BodyObjectOf(p.cb),
                         p.enteredA, p.enteredB});
        return true;
    });
    // Contacts end without an event, as there is no collision exit to send. If the collider
    // touches the same partner again, that counts as a new enter with no grace period.
    std::erase_if(contactStates_, [id](const ContactState& s) { return s.a == id || s.b == id; });
}

}  // namespace engine
