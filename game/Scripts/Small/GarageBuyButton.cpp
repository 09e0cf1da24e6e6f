/*
 * Keeps the button's look, its clickability and the values read through its getters in step. The
 * caller judges whether the price is affordable and picks SetCanBuy or SetCannotBuy; UpdatePrice
 * changes neither.
 */
#include "game/Scripts/Small/GarageBuyButton.h"

#include "platform/format/NumberFormat.h"

namespace velbrook {

void GarageBuyButton::UpdatePrice(float price) {
    // The rounded value is stored so that Price() matches the label: 12.5 gives 12.
    _price = engine::NumberFormat::RoundHalfToEven(price);
    if (_priceLabel) _priceLabel->SetText(engine::NumberFormat::FormatN0(_price));
}

void GarageBuyButton::SetCanBuy() {
    if (_priceLabel) _priceLabel->SetColor(_canBuyColor);
    if (_canBuyState) _canBuyState->SetActive(true);
    if (_cannotBuyState) _cannotBuyState->SetActive(false);
    _canBuy = true;
    if (_myButton) _myButton->SetInteractable(true);
}

void GarageBuyButton::SetCannotBuy() {
    if (_priceLabel) _priceLabel->SetColor(_cannotBuyColor);
    if (_canBuyState) _canBuyState->SetActive(false);
    if (_cannotBuyState) _cannotBuyState->SetActive(true);
    _canBuy = false;
    if (_myButton) _myButton->SetInteractable(false);
}

}  // namespace velbrook
