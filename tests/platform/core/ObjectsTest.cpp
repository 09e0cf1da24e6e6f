/*
 * Runs the engine's object layer inside a live test engine: references, transforms, lookups,
 * templates, stored preferences and settings. A test builds game objects, changes them, moves time
 * on with Step() and then reads back both the state and the captured log. Mistakes the engine
 * refuses do not stop a test; they appear as error or warning lines, so the counts are part of the
 * expected result. Effects that wait for a frame, such as Destroy() and asynchronous loads, are
 * checked before and after a Step().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;
using testing_support::Recorder;

namespace {

class ObjectsTest : public EngineFixture {};

// Compares by component with an absolute tolerance, because rotating by 90 degrees leaves small
// float residues where the exact answer is 0.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(ObjectsTest, RefTestsFalseOnceTheTargetIsDestroyedAndReachingThroughItIsCaught) {
    GameObject* go = GameObject::Create("Target");
    auto* rec = go->AddComponent<Recorder>();
    Ref<GameObject> goRef(go);
    Ref<Recorder> recRef(rec);
    // A reference to a base type can be made from one to a derived type, and it must expire with
    // the same target.
    Ref<Behaviour> asBase(recRef);
    EXPECT_TRUE(goRef && recRef && asBase);

    Destroy(go);
    EXPECT_TRUE(goRef) << "alive until the end of the frame";
    Step();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(recRef);
    EXPECT_FALSE(asBase);
    // A reference whose target is gone compares equal to nullptr, yet assigned() stays true. That
    // tells "was set, then destroyed" apart from "never set".
    EXPECT_TRUE(recRef == nullptr);
    EXPECT_TRUE(recRef.assigned());
    // Outside a frame nothing catches the exception, so it reaches the caller directly.
    EXPECT_THROW((void)recRef->label, MissingReferenceError);

    // Inside a frame the engine turns the mistake into an error line.
    struct User : Behaviour {
        Ref<Recorder> target;
        void Update() override { target->label = "x"; }
    };
    auto* user = GameObject::Create("User")->AddComponent<User>();
    // Copies a reference that is already dead, so the first Update() throws before it can write
    // the label. One Step() runs one Update(), hence one error.
    user->target = recRef;
    Step();
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(Log::Contains("'Recorder' has been destroyed"));
}

TEST_F(ObjectsTest, TransformsComposeThroughTheHierarchy) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});

    child->transform()->SetParent(parent->transform(), false);
    // Traced through the parent: 1 along local z is scaled by 2, turned onto +x by the yaw, then
    // added to x = 10, which gives 12.
    child->transform()->SetLocalPosition({0, 0, 1});
    ExpectNear(child->transform()->position(), {12, 0, 0});  // forward of a 90-degree yaw is +x
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
    EXPECT_NEAR(Quaternion::Angle(child->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0, 1e-3f);

    // Keeping world space: the world pose stays, the local one follows.
    Vector3 world = child->transform()->position();
    child->transform()->SetParent(nullptr, true);
    ExpectNear(child->transform()->position(), world);
    // With no parent left to supply the factor of 2, the local scale has to take it over for the
    // world size to stay.
    ExpectNear(child->transform()->localScale(), {2, 2, 2});
    child->transform()->SetParent(parent->transform(), true);
    // The reverse of the first step: (12 - 10) / 2 = 1, back along the parent's own z axis.
    ExpectNear(child->transform()->localPosition(), {0, 0, 1});

    // Not keeping it: the local values stay.
    GameObject* other = GameObject::Create("O");
    other->transform()->SetPosition({0, 5, 0});
    child->transform()->SetParent(other->transform(), false);
    ExpectNear(child->transform()->localPosition(), {0, 0, 1});
    // The new parent has no rotation or scale, so its position and the local one simply add up.
    // The child therefore jumps in world space.
    ExpectNear(child->transform()->position(), {0, 5, 1});

    // The two calls must undo each other under translation, rotation and scale together, including
    // the division by scale on the way back.
    ExpectNear(parent->transform()->InverseTransformPoint(parent->transform()->TransformPoint({1, 2, 3})),
               {1, 2, 3});
    // A cycle is refused.
    other->transform()->SetParent(child->transform());
    // The child already hangs below this object, so making it the parent would close a loop. The
    // call leaves the parent null and logs one error.
    EXPECT_EQ(other->transform()->parent(), nullptr);
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(ObjectsTest, AWatchedTransformIsListedOnceWhenItOrOneAboveItChanges) {
    GameObject* root = GameObject::Create("Root");
    GameObject* watched = GameObject::Create("Watched");
    watched->transform()->SetParent(root->transform());
    GameObject* sibling = GameObject::Create("Sibling");
    sibling->transform()->SetParent(root->transform());
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    watched->transform()->Watch();
    std::vector<Transform*> moved;
    // Taking also empties the engine's list, so a second take with no change between gives
    // nothing. The shared vector's old contents are replaced, not added to.
    auto take = [&] {
        Engine::Get().TakeMovedTransforms(moved);
        return moved;
    };
    using List = std::vector<Transform*>;
    EXPECT_EQ(take(), List{});

    // The sibling shares a parent with the watched transform but has nothing watched at or below
    // it, so its move is not reported.
    sibling->transform()->SetPosition({1, 0, 0});
    elsewhere->transform()->SetPosition({1, 0, 0});
    EXPECT_EQ(take(), List{}) << "nothing watched moved";
    // The root is not watched itself; it is listed because its move carries the watched child
    // along. Three changes give two entries, placed by the first change of each: root, then
    // watched.
    root->transform()->SetPosition({0, 1, 0});
    watched->transform()->SetLocalScale({2, 2, 2});
    root->transform()->SetPosition({0, 2, 0});
    EXPECT_EQ(take(), (List{root->transform(), watched->transform()})) << "each once, in order";
    EXPECT_EQ(take(), List{});

    // The watch goes with the transform to its new parent.
    watched->transform()->SetParent(elsewhere->transform());
    // Discards whatever the change of parent itself put on the list, so the next check starts from
    // empty.
    take();
    root->transform()->SetPosition({0, 3, 0});
    EXPECT_EQ(take(), List{});
    elsewhere->transform()->SetPosition({0, 3, 0});
    EXPECT_EQ(take(), List{elsewhere->transform()});

    // The move is pending when the object is destroyed. Were the entry kept, the list would hand
    // out a pointer to a dead transform.
    elsewhere->transform()->SetPosition({0, 4, 0});
    DestroyImmediate(elsewhere);
    EXPECT_EQ(take(), List{}) << "destroyed ones are left out";

    GameObject* other = GameObject::Create("Other");
    other->transform()->Watch();
    other->transform()->Unwatch();
    other->transform()->SetPosition({1, 1, 1});
    EXPECT_EQ(take(), List{}) << "no longer watched";
}

TEST_F(ObjectsTest, EulerAnglesRoundTrip) {
    // Different angle triples can describe the same rotation, so the test compares the rotations
    // and not the three numbers.
    for (Vector3 e : {Vector3{0, 0, 0}, Vector3{30, 45, 60}, Vector3{10, 270, 0}, Vector3{0, 0, 180}}) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0, 1e-2f);
    }
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 40, 0)), 40, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(30, 0, 0)), 30, 1e-3f);
}

TEST_F(ObjectsTest, LookupsByNameTypeTagChildrenAndParents) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid");
    GameObject* leaf = GameObject::Create("Leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    leaf->SetTag("Vehicle");
    auto* onLeaf = leaf->AddComponent<Recorder>();
    auto* onRoot = root->AddComponent<Recorder>();

    // A bare name matches at any depth, and a path may begin below a root. A leading slash ties
    // the path to a root object, so "/Mid/Leaf" finds nothing.
    EXPECT_EQ(GameObject::Find("Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("Mid/Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("/Root/Mid/Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("/Mid/Leaf"), nullptr);
    // Searching from a transform is relative to it: the path starts with a child's name, not with
    // its own.
    EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform());
    EXPECT_EQ(GameObject::FindWithTag("Vehicle"), leaf);
    // The upward search begins at the object itself, so the leaf finds its own component. The
    // middle object has none and gets the root's or the leaf's, depending on direction.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), onLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), onRoot);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), onLeaf);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    // The leaf's component was added first, but the root object was created first, and the object
    // order decides.
    EXPECT_EQ(FindObjectOfType<Recorder>(), onRoot) << "objects in creation order";
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);

    // The leaf is not switched off itself; it drops out because an object above it is. Passing
    // true to the plural lookups brings inactive ones back in.
    mid->SetActive(false);
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Vehicle"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), onRoot);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(), std::vector<Recorder*>{onRoot});
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(ObjectsTest, TemplatesInstantiateWhole) {
    // Copies what Awake() can see at that moment, so the test can prove that field values and the
    // pose are in place before it runs.
    struct Wired : Behaviour {
        int valueSeenInAwake = -1;
        int value = 0;
        Vector3 posInAwake;
        void Awake() override {
            valueSeenInAwake = value;
            posInAwake = transform()->position();
        }
    };
    // Registers a function that builds the object tree. Its AddComponent() must not lead to
    // Awake() straight away, or the copy would record 0 and not 7.
    Resources::Register("Prefabs/Thing", [] {
        GameObject* root = GameObject::Create("Thing");
        GameObject* part = GameObject::Create("Part");
        part->transform()->SetParent(root->transform(), false);
        root->AddComponent<Wired>()->value = 7;  // set after adding: Awake must see it
        return root;
    });
    Prefab* p = Resources::Load("Prefabs/Thing");
    ASSERT_NE(p, nullptr);
    GameObject* holder = GameObject::Create("Holder");
    GameObject* a = Instantiate(p, {1, 2, 3}, Quaternion::Euler(0, 90, 0), holder->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Thing(Clone)");
    EXPECT_EQ(a->transform()->parent(), holder->transform());
    auto* w = a->GetComponent<Wired>();
    EXPECT_EQ(w->valueSeenInAwake, 7);
    ExpectNear(w->posInAwake, {1, 2, 3});
    EXPECT_NE(Instantiate(p), a);

    // An unknown path is a warning and a null result, while instantiating null is an error and a
    // null result. Neither throws.
    EXPECT_EQ(Resources::Load("Prefabs/Missing"), nullptr);
    EXPECT_EQ(WarningCount(), 1);
    EXPECT_TRUE(Log::Contains("'Prefabs/Missing'"));
    EXPECT_EQ(Instantiate(nullptr), nullptr);
    EXPECT_EQ(ErrorCount(), 1);

    // The request finishes during a frame, never at once, and yields the same template pointer as
    // the direct load.
    auto request = Resources::LoadAsync("Prefabs/Thing");
    EXPECT_FALSE(request->isDone());
    Step();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->asset(), p);
    EXPECT_EQ(Resources::LoadAsync("Nope")->asset(), nullptr);
}

TEST_F(ObjectsTest, PlayerPrefsPersistInTheDataFolder) {
    PlayerPrefs::SetFloat("BestTime_1_1", 12.5f);
    PlayerPrefs::SetInt("count", 3);
    // Tab and newline separate fields and entries in the file, so a key or text containing them
    // must survive being written and read back.
    PlayerPrefs::SetString("name\twith tab", "a\nb");
    EXPECT_EQ(PlayerPrefs::GetInt("BestTime_1_1", -1), -1) << "a key holds one type";

    // A fresh engine on the same folder reads them back from the file.
    std::string dir = Application::persistentDataPath();
    // The folder path was copied beforehand, since the fresh engine has to be told it again before
    // it can find the file.
    Engine::Reset();
    Application::SetPersistentDataPath(dir);
    EXPECT_TRUE(PlayerPrefs::HasKey("BestTime_1_1"));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_1"), 12.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("name\twith tab"), "a\nb");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("missing", 4.0f), 4.0f);
    PlayerPrefs::DeleteKey("count");
    EXPECT_FALSE(PlayerPrefs::HasKey("count"));
}

TEST_F(ObjectsTest, QualityAndApplicationSettings) {
    // A level beyond the range does not stick: asking for 9 reads back as 3.
    QualitySettings::SetQualityLevel(9);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    QualitySettings::SetShadowDistance(35);
    EXPECT_EQ(QualitySettings::shadowDistance(), 35);
    Application::OpenURL("https://example.invalid/store");
    EXPECT_EQ(Application::openedUrls().size(), 1u);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST(TypeNameTest, PlainNamesWithoutNamespaces) {
    EXPECT_EQ(TypeName<testing_support::Recorder>(), "Recorder");
    EXPECT_EQ(TypeName<engine::GameObject>(), "GameObject");
}

}  // namespace
