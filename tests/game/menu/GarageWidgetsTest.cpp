// The garage's row and buy-button widgets on their own.
#include <gtest/gtest.h>

#include <tuple>

#include "game/Scripts/Small/CustomizationElement.h"
#include "game/Scripts/Small/GarageBuyButton.h"
#include "platform/ui/Button.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using velbrook::CustomizationElement;
using velbrook::GarageBuyButton;

namespace {

class GarageWidgetsTest : public testing_support::EngineFixture {
protected:
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        // Children start inactive, so one found active later was switched on by the widget.
        go->SetActive(false);
        return go;
    }
    // An unassigned reference counts as off, so a missing state object cannot crash a check.
    static bool On(const Ref<GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(GarageWidgetsTest, BuyButtonPricesRoundHalfToEvenAndItsLooksFollowCanBuy) {
    GameObject* go = GameObject::Create("Buy");
    auto* buy = go->AddComponent<GarageBuyButton>();
    buy->_priceLabel = go->AddComponent<Text>();
    buy->_myButton = go->AddComponent<Button>();
    buy->_canBuyState = Child(go, "Can");
    buy->_cannotBuyState = Child(go, "Cannot");
    // 2.5 goes down to 2 and 3.5 up to 4, each to the even neighbour; 1499.5 goes to 1500 for the
    // same reason. The label adds a comma for thousands.
    for (auto [price, coins, label] : {std::tuple{2.5f, 2, "2"}, {3.5f, 4, "4"}, {1499.5f, 1500, "1,500"},
                                       {1500.4f, 1500, "1,500"}, {75.0f, 75, "75"}}) {
        buy->UpdatePrice(price);
        // The price charged and the label must round alike, or the player would pay a sum other
        // than the one shown.
        EXPECT_EQ(buy->Price(), coins) << price;
        EXPECT_EQ(buy->_priceLabel->text(), label) << price;
    }
    buy->SetCannotBuy();
    EXPECT_FALSE(buy->CanBuy());
    EXPECT_FALSE(buy->_myButton->interactable());
    EXPECT_TRUE(On(buy->_cannotBuyState));
    EXPECT_EQ(buy->_priceLabel->color(), buy->_cannotBuyColor);
    buy->SetCanBuy();
    EXPECT_TRUE(buy->CanBuy());
    EXPECT_TRUE(buy->_myButton->interactable());
    EXPECT_TRUE(On(buy->_canBuyState));
    // The two looks exclude each other, so allowing the purchase also hides the state that
    // SetCannotBuy turned on.
    EXPECT_FALSE(On(buy->_cannotBuyState));
}

TEST_F(GarageWidgetsTest, LockingAndUnlockingARowKeepItsOwnedSelectedAndUsedLooks) {
    GameObject* go = GameObject::Create("Row");
    auto* row = go->AddComponent<CustomizationElement>();
    row->_needsToBePurchased = true;
    row->_purchasePrice = 12000.0f;
    // The loop takes the address of each reference field, so every state gets an object of its own
    // and none can mask another.
    for (auto* field : {&row->_lockedState, &row->_unlockedState, &row->_notPurchasedState, &row->_purchasedState,
                        &row->_selectedState, &row->_usedState, &row->_exclamation})
        *field = Child(go, "State");
    row->_priceLabel = Child(go, "Price")->AddComponent<Text>();

    row->SetUnlocked();
    EXPECT_EQ(row->_priceLabel->text(), "12,000");
    EXPECT_TRUE(On(row->_notPurchasedState));
    // The test price is a twentieth of the purchase price: 12000 * 0.05 = 600.
    EXPECT_FLOAT_EQ(row->_testPrice, 600.0f);
    row->SetPurchased();
    row->Select();
    row->SetUsed();
    // Locking comes last, after the row was bought, selected and used, so the checks below show
    // that it adds its own look and leaves those three alone.
    row->SetLocked();
    EXPECT_TRUE(On(row->_lockedState));
    EXPECT_FALSE(On(row->_notPurchasedState));
    EXPECT_TRUE(On(row->_purchasedState));
    EXPECT_TRUE(On(row->_selectedState));
    EXPECT_TRUE(On(row->_usedState));
    EXPECT_TRUE(row->_isPurchased) << "never cleared";

    // A row without a price label or swatch skips what it lacks.
    auto* bare = GameObject::Create("Bare")->AddComponent<CustomizationElement>();
    bare->SetUnlocked();
    bare->SetCanBuy();
    bare->SetColor(Color::red());
    bare->ReplaceWheelImage(nullptr);
    bare->SetUsed();
    // Marking a row as used does not make it purchased.
    EXPECT_FALSE(bare->_isPurchased);
}

}  // namespace
