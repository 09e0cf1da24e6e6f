/*
 * Checks how renderers and mesh filters share assets and when they stop sharing. Property blocks
 * override values for one renderer without touching its material, shared accessors hand back the
 * assigned asset itself, and the plain accessors swap in a private copy on first use. The tests
 * give two components the same asset, change one, and confirm that the other and the asset are
 * unaffected.
 */
#include <gtest/gtest.h>

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

class MeshRendererTest : public EngineFixture {
protected:
    MeshRenderer* MakeRenderer(const std::string& name, std::shared_ptr<Material> material) {
        auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
};

TEST_F(MeshRendererTest, PropertyBlocksPaintOneRendererAndLeaveTheSharedMaterialAlone) {
    auto body = Material::Create("Body");
    body->SetColor("_BaseColor", Color::white());
    MeshRenderer* a = MakeRenderer("A", body);
    MeshRenderer* b = MakeRenderer("B", body);

    MaterialPropertyBlock mpb;
    // Reading from a renderer that has no overrides is allowed and yields an empty block.
    a->GetPropertyBlock(mpb);
    EXPECT_TRUE(mpb.isEmpty());
    mpb.SetColor("_BaseColor", Color::red());
    mpb.SetFloat("_Smoothness", 0.42f);
    mpb.SetFloat("_Metallic", 0.3f);
    a->SetPropertyBlock(mpb);

    // The same block object reused for the next renderer: reading replaces what it held.
    b->GetPropertyBlock(mpb);
    // Before the read the block still held A's red, smoothness and metallic values; without the
    // replacement they would leak into B.
    EXPECT_TRUE(mpb.isEmpty());
    mpb.SetColor("_BaseColor", Color::green());
    b->SetPropertyBlock(mpb);

    MaterialPropertyBlock readA, readB;
    a->GetPropertyBlock(readA);
    b->GetPropertyBlock(readB);
    EXPECT_EQ(readA.GetColor("_BaseColor"), Color::red());
    EXPECT_EQ(readA.GetFloat("_Metallic"), 0.3f);
    EXPECT_EQ(readB.GetColor("_BaseColor"), Color::green());
    EXPECT_FALSE(readB.HasFloat("_Metallic"));
    // Setting a block must not trigger a private copy: the renderer still points at the very same
    // material, whose colour and name are unchanged.
    EXPECT_EQ(a->sharedMaterial(), body);
    EXPECT_EQ(body->GetColor("_BaseColor"), Color::white());
    EXPECT_EQ(body->name(), "Body");
}

TEST_F(MeshRendererTest, SettingABlockReplacesTheWholeOfTheRenderersOverrides) {
    MeshRenderer* r = MakeRenderer("R", Material::Create("Body"));
    MaterialPropertyBlock first;
    first.SetColor("_BaseColor", Color::red());
    first.SetFloat("_Metallic", 0.3f);
    r->SetPropertyBlock(first);
    first.SetFloat("_Metallic", 0.9f);  // the renderer keeps its own copy

    MaterialPropertyBlock second;
    second.SetFloat("_Smoothness", 0.0f);
    r->SetPropertyBlock(second);

    MaterialPropertyBlock read;
    // Seeds the target with a property the renderer never had, to show that the read discards old
    // contents instead of merging into them.
    read.SetColor("_Stale", Color::blue());
    r->GetPropertyBlock(read);
    // No merge with the first block either: its colour and metallic are gone, and just the
    // smoothness of 0 remains, which counts as set although it is zero.
    EXPECT_EQ(read, second);
    EXPECT_FALSE(read.HasColor("_BaseColor"));
    EXPECT_FALSE(read.HasColor("_Stale"));

    // An empty block is the way to clear overrides; afterwards the renderer reports having none.
    r->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(r->HasPropertyBlock());
}

TEST_F(MeshRendererTest, OwnMaterialCopiesAreNamedInstanceAndMadeOncePerSlot) {
    auto body = Material::Create("Body");
    body->SetFloat("_Metallic", 0.5f);
    MeshRenderer* a = MakeRenderer("A", body);
    MeshRenderer* b = MakeRenderer("B", body);

    // This getter has a side effect: it copies the shared material and puts the copy in the
    // renderer's slot, so sharedMaterial() returns the copy from then on.
    std::shared_ptr<Material> own = a->material();
    EXPECT_EQ(own->name(), "Body (Instance)");
    EXPECT_EQ(own->GetFloat("_Metallic"), 0.5f);
    EXPECT_EQ(a->material(), own) << "a second access reuses the copy";
    EXPECT_EQ(a->sharedMaterial(), own);
    // Written to the copy, so the asset keeps 0.5 and B, which never asked for its own, still uses
    // the asset.
    own->SetFloat("_Metallic", 1.0f);
    EXPECT_EQ(body->GetFloat("_Metallic"), 0.5f);
    EXPECT_EQ(b->sharedMaterial(), body);

    // Assigning through SetMaterial also gives the renderer its own copy.
    auto locked = Material::Create("Base_Locked");
    b->SetMaterial(locked);
    EXPECT_EQ(b->sharedMaterial()->name(), "Base_Locked (Instance)");
    EXPECT_NE(b->sharedMaterial(), locked);
    // The copy made by SetMaterial already counts as the renderer's own, so this access does not
    // copy a second time.
    EXPECT_EQ(b->material(), b->sharedMaterial());

    // A shared assignment puts the asset itself back, and the next access copies again.
    a->SetSharedMaterial(body);
    EXPECT_EQ(a->sharedMaterial(), body);
    // The test still holds own, so its address cannot be reused and a differing pointer proves a
    // fresh copy.
    EXPECT_NE(a->material(), own);
}

TEST_F(MeshRendererTest, MaterialsCopiesEverySlotAndEmptySlotsStayEmpty) {
    auto* r = GameObject::Create("R")->AddComponent<MeshRenderer>();
    // With no material assigned, both getters return null; there is nothing to copy.
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->material(), nullptr);
    r->SetSharedMaterials({Material::Create("Paint"), nullptr, Material::Create("Glass")});

    auto copies = r->materials();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0]->name(), "Paint (Instance)");
    EXPECT_EQ(copies[1], nullptr);
    EXPECT_EQ(copies[2]->name(), "Glass (Instance)");
    // Compares pointers, so it shows that the second call returned the same copies, with the null
    // slot still in place.
    EXPECT_EQ(r->materials(), copies);

    // Null is accepted and empties the slot rather than being copied.
    r->SetMaterial(nullptr);
    EXPECT_EQ(r->sharedMaterial(), nullptr);
}

TEST_F(MeshRendererTest, MeshFiltersSwapSharedMeshesAndCopyOnlyOnRequest) {
    auto rim = Mesh::Create("Rim_0");
    auto* a = GameObject::Create("WheelA")->AddComponent<MeshFilter>();
    auto* b = GameObject::Create("WheelB")->AddComponent<MeshFilter>();
    EXPECT_EQ(a->mesh(), nullptr);
    a->SetSharedMesh(rim);
    b->SetSharedMesh(rim);
    EXPECT_EQ(a->sharedMesh(), rim);

    // As with materials, the first access copies and later ones reuse the copy, but the name
    // suffix here is " Instance" without parentheses.
    std::shared_ptr<Mesh> own = a->mesh();
    EXPECT_EQ(own->name(), "Rim_0 Instance");
    EXPECT_EQ(a->mesh(), own);
    EXPECT_EQ(b->sharedMesh(), rim);
    EXPECT_EQ(rim->name(), "Rim_0");

    auto other = Mesh::Create("Rim_3");
    // Replaces A's private copy with the shared asset itself, not with a copy of it.
    a->SetSharedMesh(other);
    EXPECT_EQ(a->sharedMesh(), other);
}

}  // namespace
