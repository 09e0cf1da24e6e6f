/*
 * Checks how a vehicle's saved paint, wheels, plates and sensor set reach its meshes and its
 * sensor slot. Build() wires the component to a test car, and the first Step() after it is the
 * start frame, where the choices are read from the player record; a saved choice therefore has to
 * be written before that step. Paint follows two frames later, then wheels, the plate load and
 * sensors, one frame apart. After that the tests change choices through the component's setters.
 * Results are read from property blocks, shared meshes, active flags and the car's sensor slot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ColorsData.h"
#include "game/Scripts/Small/VehicleCustomizationComponent.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/sensors/SensorScene.h"
#include "tests/support/EngineFixture.h"

namespace customization_test {
namespace {

using namespace engine;
using namespace sensor_test;
using testing_support::EngineFixture;
using velbrook::ColorsData;
using velbrook::VehicleCustomizationComponent;

constexpr int VEHICLE = 3;
// The last valid index is 34, which is what a saved 40 is clamped to.
constexpr int PALETTE_SIZE = 35;

// The index goes into the red channel, so every palette entry differs and a wrong index shows up:
// entry 12 has red 0.12.
Color PaletteColor(int i) { return {static_cast<float>(i) / 100.0f, 0.5f, 0.25f, 1.0f}; }

/// A customisable car: two painted body parts sharing one material, a glass part and a trim
/// part with the locked material's names, four wheels, two plates and three sensor sets.
class CustomizationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        paint = Material::Create("Paint");
        for (int i = 0; i < 3; ++i) wheelMeshes.push_back(Mesh::Create("Wheel" + std::to_string(i)));
        // Plate options count from 1, as do the template paths, so plateMeshes[0] belongs to
        // option 1. Wheel options count from 0 and index wheelMeshes directly.
        for (int i = 1; i <= 2; ++i) {
            auto mesh = Mesh::Create("Plate" + std::to_string(i));
            plateMeshes.push_back(mesh);
            // The factory hands out the captured mesh, so tests can compare mesh pointers to see
            // which template was applied.
            Resources::Register("Customization/Plates/Plates_" + std::to_string(i), [mesh] {
                GameObject* go = GameObject::Create("Plate");
                go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
                return go;
            });
        }
        // Option 9 loads but carries no MeshFilter, a different case from option 7, for which
        // nothing is registered.
        Resources::Register("Customization/Plates/Plates_9",
                            [] { return GameObject::Create("NoMesh"); });
    }

    // Returns before the start frame, so a test can still change fields on the component, such as
    // its step switches. The part lists are appended to and never cleared, so a test calls this
    // once. A parent is needed only for the locked look, which is applied from the parent down.
    VehicleCustomizationComponent* Build(int vehicleID = VEHICLE, Transform* parent = nullptr) {
        car = MakeCar("Vehicle" + std::to_string(vehicleID));
        if (parent) car->transform()->SetParent(parent, false);
        body = MakePart("Body", paint);
        roof = MakePart("Roof", paint);
        glass = MakePart("Glass", Material::Create("Base_Locked"));
        // The suffixed name is the one SetLockedVehicle() leaves on a renderer, so the paint step
        // has to recognise both spellings.
        trim = MakePart("Trim", Material::Create("Base_Locked (Instance)"));
        for (int i = 0; i < 4; ++i) {
            auto* wheel = Child(car->transform(), "Wheel" + std::to_string(i))->AddComponent<MeshFilter>();
            // The stock name tells the tests that a wheel has not been touched.
            wheel->SetSharedMesh(Mesh::Create("StockWheel"));
            wheels.push_back(wheel);
        }
        for (int i = 0; i < 2; ++i) {
            auto* plate = Child(car->transform(), "Plate" + std::to_string(i))->AddComponent<MeshFilter>();
            plate->SetSharedMesh(Mesh::Create("StockPlate"));
            plates.push_back(plate);
        }
        // Sensor option k means the k-th set, so option 1 is sets[0], and option 0 means none.
        for (int i = 1; i <= 3; ++i)
            sets.push_back(MakeSensorSet(car->transform(), "Sensors" + std::to_string(i)));

        auto palette = std::make_shared<ColorsData>();
        for (int i = 0; i < PALETTE_SIZE; ++i) palette->_colors.push_back(PaletteColor(i));

        auto* c = car->gameObject()->AddComponent<VehicleCustomizationComponent>();
        c->_vehicleID = vehicleID;
        c->_colorsData = palette;
        c->_customizeColor = true;
        c->_meshToColor = {body, roof, glass, trim};
        c->_customizeWheels = true;
        for (MeshFilter* w : wheels) c->_wheelMeshes.push_back(w);
        c->_wheelCustomizationMeshes = wheelMeshes;
        c->_customizePlates = true;
        for (MeshFilter* p : plates) c->_platesMeshes.push_back(p);
        c->_customizeParkingSensors = true;
        for (const SensorSet& s : sets) c->_parkingSensors.push_back(s.set);
        return c;
    }

    MeshFilter* MakePart(const std::string& name, std::shared_ptr<Material> material) {
        GameObject* go = Child(car->transform(), name);
        auto* filter = go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
        return filter;
    }

    // Starts from an empty block, so what it holds afterwards are the overrides set on this
    // renderer and not the values of its material.
    static MaterialPropertyBlock Block(const MeshFilter* part) {
        MaterialPropertyBlock block;
        part->GetComponent<MeshRenderer>()->GetPropertyBlock(block);
        return block;
    }
    static bool Painted(const MeshFilter* part) { return Block(part).HasColor("_BaseColor"); }

    // The set the car's steering holds at present; null until a sensor option has filled it.
    ParkingSensorBase* Slot() const { return car->steering.ParkingSensorBaseAs<ParkingSensorBase>(); }

    std::shared_ptr<Material> paint;
    std::vector<std::shared_ptr<Mesh>> wheelMeshes;
    std::vector<std::shared_ptr<Mesh>> plateMeshes;
    VehicleController* car = nullptr;
    MeshFilter* body = nullptr;
    MeshFilter* roof = nullptr;
    MeshFilter* glass = nullptr;
    MeshFilter* trim = nullptr;
    std::vector<MeshFilter*> wheels;
    std::vector<MeshFilter*> plates;
    std::vector<SensorSet> sets;
};

TEST_F(CustomizationTest, SavedChoicesLandOneStepPerFrameAfterTwoFramesWait) {
    Record().SetVehicleColor(VEHICLE, 0, 12);
    Record().SetVehicleWheels(VEHICLE, 2);
    Record().SetVehiclePlates(VEHICLE, 1);
    Record().SetVehicleSensors(VEHICLE, 3);
    auto* c = Build();

    Step();  // the start frame
    // The numbers are read all at once on the start frame, while the meshes stay as they were
    // until each step's turn comes.
    EXPECT_EQ(c->_currentColorCustomization_0, 12);
    EXPECT_EQ(c->_currentSensorsCustomization, 3);
    Step();
    EXPECT_FALSE(Painted(body));

    Step();  // start + 2: paint
    EXPECT_TRUE(Painted(body));
    EXPECT_EQ(wheels[0]->sharedMesh()->name(), "StockWheel");

    Step();  // start + 3: wheels
    EXPECT_EQ(wheels[0]->sharedMesh(), wheelMeshes[2]);
    // The plate step logs a line when its load completes, so a count of 0 shows that it has not
    // got that far.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Customizing plates async"), 0);

    Step();  // start + 4: the plate load starts
    EXPECT_EQ(plates[0]->sharedMesh()->name(), "StockPlate");
    // The sensor step comes one frame after the plate load starts and does not wait for that load
    // to finish.
    EXPECT_EQ(Slot(), nullptr);

    Step();  // start + 5: sensors
    EXPECT_EQ(Slot(), sets[2].set);
    EXPECT_TRUE(sets[2].set->gameObject()->activeSelf());

    ASSERT_TRUE(StepUntil([&] { return plates[0]->sharedMesh() == plateMeshes[0]; }, 5));
    EXPECT_EQ(plates[1]->sharedMesh(), plateMeshes[0]);
    // One load serves both plates, so there is one line, and it names the option.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Customizing plates async + 1"), 1);
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(Lines(LogLevel::Error));
}

TEST_F(CustomizationTest, TruckOrBusTakesOnlyThePaintOfTheCurrentVehicle) {
    Record().SetCurrentVehicle(VEHICLE);
    Record().SetVehicleColor(VEHICLE, 0, 12);
    // The two vehicles differ in every choice that both have saved, so each check shows whose
    // entry was used. Finish 1 here against 0 for the truck gives different smoothness values.
    Record().SetVehicleColor(VEHICLE, 1, 1);
    Record().SetVehicleWheels(VEHICLE, 1);
    const int truck = 10;
    Record().SetVehicleColor(truck, 0, 5);
    Record().SetVehicleColor(truck, 1, 0);
    Record().SetVehicleWheels(truck, 2);
    Record().SetVehiclePlates(truck, 2);
    Record().SetVehicleSensors(truck, 1);
    auto* c = Build(truck);
    // Still in time, because the start frame is the first step below.
    c->_thisIsTruckOrBus = true;
    Step(8);
    EXPECT_EQ(c->_currentColorCustomization_0, 12);
    EXPECT_EQ(Block(body).GetColor("_BaseColor"), PaletteColor(12));
    // Only the paint number comes from the current vehicle; the finish, wheels, plates and sensors
    // come from the truck's own entries. Finish 0 gives the smoothness of 0.42.
    EXPECT_EQ(c->_currentColorCustomization_1, 0);
    EXPECT_FLOAT_EQ(Block(body).GetFloat("_Smoothness"), 0.42f);
    EXPECT_EQ(c->_currentWheelsCustomization, 2);
    EXPECT_EQ(c->_currentPlatesCustomization, 2);
    EXPECT_EQ(plates[0]->sharedMesh(), plateMeshes[1]);
    EXPECT_EQ(Slot(), sets[0].set);
}

struct PaintCase {
    // The saved number, which may lie outside the palette; colour is the palette index it must end
    // up as.
    int paint;
    int finish;
    int colour;
    float smoothness;
    float metallic;
};
class PaintTest : public CustomizationTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PaintTest, PaintIsClampedToThePaletteAndOnlyFinishZeroIsMetallic) {
    Record().SetVehicleColor(VEHICLE, 0, GetParam().paint);
    Record().SetVehicleColor(VEHICLE, 1, GetParam().finish);
    Build();
    // The start frame plus two, which is exactly when the paint step runs.
    Step(3);
    for (const MeshFilter* part : {body, roof}) {
        MaterialPropertyBlock block = Block(part);
        EXPECT_EQ(block.GetColor("_BaseColor"), PaletteColor(GetParam().colour));
        // The default of -1 makes a missing override fail; with a default of 0 it would pass for
        // the cases that expect a smoothness of 0.
        EXPECT_FLOAT_EQ(block.GetFloat("_Smoothness", -1), GetParam().smoothness);
        EXPECT_FLOAT_EQ(block.GetFloat("_Metallic", -1), GetParam().metallic);
    }
}

// Paint 40 becomes 34 and -3 becomes 0. Finishes 1, 7 and -1 all give smoothness 0 and metallic
// 0.2, so anything but 0 counts as the plain finish.
INSTANTIATE_TEST_SUITE_P(Choices, PaintTest,
                         ::testing::Values(PaintCase{40, 0, 34, 0.42f, 0.3f},
                                           PaintCase{-3, 1, 0, 0.0f, 0.2f},
                                           PaintCase{7, 7, 7, 0.0f, 0.2f},
                                           PaintCase{34, -1, 34, 0.0f, 0.2f}));

TEST_F(CustomizationTest, PaintGoesIntoPropertyBlocksAndSkipsLockedMaterials) {
    auto* c = Build();
    // A part outside the paint list that shares the body material.
    MeshFilter* otherBody = MakePart("OtherBody", paint);
    Step(3);
    c->SetColor_0(20);
    EXPECT_EQ(Block(body).GetColor("_BaseColor"), PaletteColor(20));
    EXPECT_FALSE(Painted(glass));
    EXPECT_FALSE(Painted(trim));
    // This part shares the body's material but is not in the paint list. Writing the colour into
    // the material would have tinted it as well.
    EXPECT_FALSE(Painted(otherBody));
    EXPECT_FALSE(paint->HasColor("_BaseColor")) << "the shared material is never changed";
    EXPECT_EQ(body->GetComponent<MeshRenderer>()->sharedMaterial(), paint);

    // Other overrides on a renderer are kept.
    auto* renderer = body->GetComponent<MeshRenderer>();
    // The block is read, extended and put back, so the paint stays in it. SetColor_1() has to work
    // the same way: filling a new block would drop _Dirt.
    MaterialPropertyBlock block = Block(body);
    block.SetFloat("_Dirt", 0.7f);
    renderer->SetPropertyBlock(block);
    c->SetColor_1(1);
    EXPECT_FLOAT_EQ(Block(body).GetFloat("_Dirt"), 0.7f);
    EXPECT_FLOAT_EQ(Block(body).GetFloat("_Metallic"), 0.2f);
}

TEST_F(CustomizationTest, PaintWithoutPaletteOrPartsDoesNothing) {
    auto* c = Build();
    // Taken away before the start frame, so the paint step itself meets the missing palette.
    c->_colorsData = nullptr;
    Step(3);
    EXPECT_FALSE(Painted(body));
    // An empty palette has no index to clamp to, so nothing is painted, yet the chosen number is
    // still stored.
    c->_colorsData = std::make_shared<ColorsData>();
    c->SetColor_0(1);
    EXPECT_FALSE(Painted(body));
    EXPECT_EQ(c->_currentColorCustomization_0, 1);
}

struct WheelCase {
    int saved;
    int shown;
};
class WheelTest : public CustomizationTest, public ::testing::WithParamInterface<WheelCase> {};

// Paint is clamped to the nearest entry, but wheels go back to set 0: with three sets, a saved 3
// gives 0 and not 2.
TEST_P(WheelTest, WheelSetOutOfRangeFallsBackToZero) {
    Record().SetVehicleWheels(VEHICLE, GetParam().saved);
    auto* c = Build();
    Step(4);
    // The corrected number replaces the saved one in the component, so it always matches the
    // wheels on show.
    EXPECT_EQ(c->_currentWheelsCustomization, GetParam().shown);
    for (const MeshFilter* wheel : wheels)
        EXPECT_EQ(wheel->sharedMesh(), wheelMeshes[static_cast<size_t>(GetParam().shown)]);
}

INSTANTIATE_TEST_SUITE_P(Sets, WheelTest,
                         ::testing::Values(WheelCase{1, 1}, WheelCase{2, 2}, WheelCase{3, 0},
                                           WheelCase{9, 0}, WheelCase{-1, 0}));

TEST_F(CustomizationTest, NoWheelMeshesLeavesTheWheelsAndTheNumberAlone) {
    Record().SetVehicleWheels(VEHICLE, 7);
    auto* c = Build();
    c->_wheelCustomizationMeshes.clear();
    Step(4);
    // With no sets there is nothing to fall back on, so 7 is neither applied nor corrected to 0.
    EXPECT_EQ(c->_currentWheelsCustomization, 7);
    EXPECT_EQ(wheels[0]->sharedMesh()->name(), "StockWheel");
}

TEST_F(CustomizationTest, SettersStoreTheChoiceEvenWithTheirStepOff) {
    auto* c = Build();
    c->_customizeColor = false;
    c->_customizeWheels = false;
    c->_customizePlates = false;
    c->_customizeParkingSensors = false;
    // Lets the start-up pass go by with its steps off, so the setters below are the last to write
    // the numbers.
    Step(8);
    c->SetColor_0(9);
    c->SetColor_1(1);
    c->SetWheels(8);
    c->SetPlates(2);
    c->SetSensors(2);
    Step(4);
    EXPECT_EQ(c->_currentColorCustomization_0, 9);
    EXPECT_EQ(c->_currentColorCustomization_1, 1);
    // There are only three wheel sets, yet 8 is kept: the range check belongs to the wheel step,
    // which is switched off.
    EXPECT_EQ(c->_currentWheelsCustomization, 8);
    EXPECT_EQ(c->_currentPlatesCustomization, 2);
    EXPECT_EQ(c->_currentSensorsCustomization, 2);
    EXPECT_FALSE(Painted(body));
    EXPECT_EQ(wheels[0]->sharedMesh()->name(), "StockWheel");
    EXPECT_EQ(plates[0]->sharedMesh()->name(), "StockPlate");
    EXPECT_EQ(Slot(), nullptr);
}

TEST_F(CustomizationTest, EachPlateLoadAppliesItsOwnTemplate) {
    auto* c = Build();
    // Lets the start-up pass finish, so the loads that follow come from the setters alone.
    Step(8);
    c->SetPlates(1);
    Step();
    c->SetPlates(2);  // the first load is still under way
    // The first load still applies set 1, which it was asked for, although the choice is already
    // 2. Set 2 replaces it when the second load completes.
    ASSERT_TRUE(StepUntil([&] { return plates[0]->sharedMesh() == plateMeshes[0]; }, 4));
    // The first completes after the choice changed: its line names the number held then.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Customizing plates async + 2"), 1);
    ASSERT_TRUE(StepUntil([&] { return plates[0]->sharedMesh() == plateMeshes[1]; }, 4));
    EXPECT_EQ(plates[1]->sharedMesh(), plateMeshes[1]);
    // Both lines end in "+ 2": the number is read when a load completes, not when it starts.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Customizing plates async + 2"), 2);
}

TEST_F(CustomizationTest, MissingOrMeshlessPlateTemplateLeavesThePlates) {
    auto* c = Build();
    Step(8);
    c->SetPlates(7);  // nothing registered
    Step(4);
    // The line is logged for a load that found nothing too, so it proves that the load ended and
    // not that a plate was applied.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Customizing plates async + 7"), 1);
    c->SetPlates(9);  // a template without a mesh filter
    Step(4);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Customizing plates async + 9"), 1);
    EXPECT_EQ(plates[0]->sharedMesh()->name(), "StockPlate");
    // A copy made from the template would carry this name in the scene.
    EXPECT_EQ(GameObject::Find("NoMesh(Clone)"), nullptr) << "no copy of the template is left";
    EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(Lines(LogLevel::Error));
}

TEST_F(CustomizationTest, SensorOptionZeroSwitchesEverySetOffTheSlotsIncluded) {
    auto* c = Build();
    // The slot holds a set the list does not know.
    SensorSet stray = MakeSensorSet(car->transform(), "Stray");
    // Being in the slot but not in the component's list, this set can only be reached through the
    // slot.
    car->steering.parkingSensorBase = stray.set;
    // The sixth step is start + 5, the sensor step. No option was saved, so it runs with option 0.
    Step(6);
    EXPECT_FALSE(stray.set->gameObject()->activeSelf());
    for (const SensorSet& s : sets) {
        EXPECT_FALSE(s.set->gameObject()->activeSelf());
        EXPECT_FALSE(s.frontVisual->activeSelf());
        EXPECT_FALSE(s.rearVisual->activeSelf());
    }
    EXPECT_EQ(c->_currentSensorsCustomization, 0);
}

TEST_F(CustomizationTest, SensorOptionKPutsTheKthSetIntoTheSlotWithItsVisuals) {
    auto* c = Build();
    Step(6);
    c->SetSensors(2);
    // No step is needed in between: after the start-up pass a sensor choice takes effect within
    // the call.
    EXPECT_EQ(Slot(), sets[1].set);
    EXPECT_TRUE(sets[1].set->gameObject()->activeSelf());
    EXPECT_TRUE(sets[1].frontVisual->activeSelf());
    EXPECT_TRUE(sets[1].rearVisual->activeSelf());
    EXPECT_FALSE(sets[0].set->gameObject()->activeSelf());
    EXPECT_FALSE(sets[2].set->gameObject()->activeSelf());

    // Above the number of sets: all off, the slot keeps what it had.
    c->SetSensors(5);
    // Switching the sets off does not empty the slot, so it still points at an inactive set. Code
    // that reads the slot has to check the active flag as well.
    EXPECT_EQ(Slot(), sets[1].set);
    for (const SensorSet& s : sets) EXPECT_FALSE(s.set->gameObject()->activeSelf());

    // Negative counts as none.
    c->SetSensors(1);
    c->SetSensors(-2);
    for (const SensorSet& s : sets) EXPECT_FALSE(s.set->gameObject()->activeSelf());
    EXPECT_EQ(Slot(), sets[0].set);
}

TEST_F(CustomizationTest, ReactivatedVehicleSwitchesItsSetsOffThenReappliesTheOption) {
    Record().SetVehicleSensors(VEHICLE, 2);
    auto* c = Build();
    Step(6);
    ASSERT_TRUE(sets[1].set->gameObject()->activeSelf());
    car->gameObject()->SetActive(false);
    // activeSelf is a set's own flag, which the vehicle's deactivation alone would not change, so
    // the component must have cleared it.
    for (const SensorSet& s : sets) EXPECT_FALSE(s.set->gameObject()->activeSelf());
    car->gameObject()->SetActive(true);
    // The option is back within the activation itself, without waiting the frames the start-up
    // pass takes.
    EXPECT_TRUE(sets[1].set->gameObject()->activeSelf());
    EXPECT_FALSE(sets[0].set->gameObject()->activeSelf());
    EXPECT_EQ(c->_currentSensorsCustomization, 2);
}

TEST_F(CustomizationTest, LockedLookIsAppliedOnceToEveryActiveRendererUnderTheParent) {
    GameObject* showroom = GameObject::Create("Showroom");
    auto* c = Build(VEHICLE, showroom->transform());
    // An inactive part under the same parent, which the locked look has to pass by.
    GameObject* hidden = MakePart("Hidden", paint)->gameObject();
    hidden->SetActive(false);
    auto locked = Material::Create("Base_Locked");
    c->_lockedMaterial = locked;
    // Called before the start frame, so the start-up paint step comes afterwards and finds the
    // parts already locked.
    c->SetLockedVehicle();
    for (const MeshFilter* part : {body, roof, glass}) {
        auto material = part->GetComponent<MeshRenderer>()->sharedMaterial();
        EXPECT_EQ(material->name(), "Base_Locked (Instance)");
        EXPECT_NE(material, locked) << "each renderer gets its own copy";
    }
    EXPECT_EQ(hidden->GetComponent<MeshRenderer>()->sharedMaterial(), paint);

    // A second call changes nothing, and the paint steps pass the locked parts by.
    c->_lockedMaterial = Material::Create("Other");
    c->SetLockedVehicle();
    EXPECT_EQ(body->GetComponent<MeshRenderer>()->sharedMaterial()->name(), "Base_Locked (Instance)");
    // Runs the start-up paint step. It and the setter recognise the locked parts by the material's
    // name and leave them unpainted.
    Step(3);
    c->SetColor_0(4);
    EXPECT_FALSE(Painted(body));
    EXPECT_FALSE(Painted(roof));
}

TEST_F(CustomizationTest, LockingWithoutAMaterialDoesNothingAndCanBeDoneLater) {
    auto* c = Build();
    // Without a material the call does nothing and does not count as the one time the look is
    // applied, so the later call still works.
    c->SetLockedVehicle();
    EXPECT_EQ(body->GetComponent<MeshRenderer>()->sharedMaterial(), paint);
    c->_lockedMaterial = Material::Create("Base_Locked");
    c->SetLockedVehicle();
    EXPECT_EQ(body->GetComponent<MeshRenderer>()->sharedMaterial()->name(), "Base_Locked (Instance)");
}

}  // namespace
}  // namespace customization_test
