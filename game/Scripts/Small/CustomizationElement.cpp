/*
 * Switches the looks of a garage row by turning objects on and off and recolouring its images.
 * Selection and use are switched apart from the lock and purchase looks, so a row can be selected,
 * used and owned at once. The caller decides which state applies; no price is compared with a
 * balance here.
 */
#include "game/Scripts/Small/CustomizationElement.h"

#include "platform/format/NumberFormat.h"

namespace velbrook {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

}  // namespace

void CustomizationElement::SetLocked() {
    Show(_lockedState, true);
    Show(_unlockedState, false);
    Show(_notPurchasedState, false);
}

// Does not consult _isPurchased, so for an owned row SetPurchased has to come after this call to
// hide the price again.
void CustomizationElement::SetUnlocked() {
    Show(_lockedState, false);
    Show(_unlockedState, true);
    if (_needsToBePurchased && _notPurchasedState && _priceLabel) {
        _priceLabel->SetText(engine::NumberFormat::FormatN0(engine::NumberFormat::RoundHalfToEven(_purchasePrice)));
        Show(_notPurchasedState, true);
    }
    // Kept unrounded: a price of 250 gives 12.5.
    _testPrice = _purchasePrice / 20.0f;
}

void CustomizationElement::SetPurchased() {
    _isPurchased = true;
    Show(_lockedState, false);
    Show(_unlockedState, true);
    Show(_notPurchasedState, false);
    Show(_purchasedState, true);
}

void CustomizationElement::SetUsed() {
    Show(_usedState, true);
    if (_changeImageColorWhenUsed && _imageToColorize) _imageToColorize->SetColor(_usedColor);
}

void CustomizationElement::SetUnused() {
    Show(_usedState, false);
    if (_changeImageColorWhenUsed && _imageToColorize) _imageToColorize->SetColor(_notUsedColor);
}

void CustomizationElement::Select() { Show(_selectedState, true); }
void CustomizationElement::Deselect() { Show(_selectedState, false); }

void CustomizationElement::SetCanBuy() {
    if (_priceLabel) _priceLabel->SetColor(_canBuyColor);
    // Byte values scaled to 0..1, about 0.55 and 0.88. This green is fixed, while SetCannotBuy
    // gives the background the label's colour.
    if (_coinBackgroundImage) _coinBackgroundImage->SetColor({140.0f / 255.0f, 224.0f / 255.0f, 0.0f, 1.0f});
}

void CustomizationElement::SetCannotBuy() {
    if (_priceLabel) _priceLabel->SetColor(_cannotBuyColor);
    if (_coinBackgroundImage) _coinBackgroundImage->SetColor(_cannotBuyColor);
}

// Paints the same image as SetUsed and SetUnused but ignores _changeImageColorWhenUsed; the last
// call wins.
void CustomizationElement::SetColor(const engine::Color& _col) {
    if (_imageToColorize) _imageToColorize->SetColor(_col);
}

void CustomizationElement::ReplaceWheelImage(const engine::SpritePtr& _sprite) {
    if (_wheelImageToReplace) _wheelImageToReplace->SetSprite(_sprite);
}

void CustomizationElement::ShowExclamation(bool _show) { Show(_exclamation, _show); }

}  // namespace velbrook
