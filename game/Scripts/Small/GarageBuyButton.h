#pragma once

#include "platform/core/Core.h"
#include "platform/render/Color.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace velbrook {

/// The garage's buy button and its test-drive button: a whole-coin price, the unlock cell it
/// buys and its can-buy look.
class GarageBuyButton : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _priceLabel;
    engine::Ref<engine::GameObject> _canBuyState;
    engine::Ref<engine::GameObject> _cannotBuyState;
    engine::Color _canBuyColor = engine::Color::white();
    engine::Color _cannotBuyColor = engine::Color::red();
    engine::Ref<engine::Selectable> _myButton;
    bool _canBuy = false;
    int _price = 0;   ///< coins
    int _itemID = 0;  ///< unlock cell

    /// Price rounded to the nearest whole coin, halves to even.
    void UpdatePrice(float price);
    void SetItemID(int _ID) { _itemID = _ID; }
    int ItemID() const { return _itemID; }
    int Price() const { return _price; }
    bool CanBuy() const { return _canBuy; }
    void SetCanBuy();
    void SetCannotBuy();
};

}  // namespace velbrook
