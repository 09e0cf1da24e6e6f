#pragma once

#include "platform/core/Core.h"
#include "platform/render/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace velbrook {

/// One row of a garage category: its price, whether it must be bought, and its looks (locked,
/// unlocked, for sale, owned, selected, used). Every object, image and label may be empty but
/// the price label and the badge; each step touches only what is there.
class CustomizationElement : public engine::Behaviour {
public:
    bool _needsToBePurchased = false;
    float _purchasePrice = 0.0f;  ///< coins
    /// A twentieth of the price, set whenever the row is shown unlocked.
    float _testPrice = 0.0f;
    engine::Color _canBuyColor = engine::Color::white();
    engine::Color _cannotBuyColor = engine::Color::red();
    engine::Ref<engine::Image> _coinBackgroundImage;
    engine::Ref<engine::GameObject> _lockedState;
    engine::Ref<engine::GameObject> _unlockedState;
    engine::Ref<engine::GameObject> _notPurchasedState;
    engine::Ref<engine::GameObject> _purchasedState;
    engine::Ref<engine::GameObject> _selectedState;
    engine::Ref<engine::Text> _priceLabel;
    engine::Ref<engine::GameObject> _usedState;
    engine::Ref<engine::Image> _imageToColorize;
    bool _changeImageColorWhenUsed = false;
    engine::Color _usedColor = engine::Color::white();
    engine::Color _notUsedColor = engine::Color::white();
    engine::Ref<engine::Image> _wheelImageToReplace;
    engine::Ref<engine::GameObject> _exclamation;
    /// Set by SetPurchased and never cleared.
    bool _isPurchased = false;

    void SetLocked();
    void SetUnlocked();
    void SetPurchased();
    void SetUsed();
    void SetUnused();
    void Select();
    void Deselect();
    void SetCanBuy();
    void SetCannotBuy();
    void SetColor(const engine::Color& _col);
    void ReplaceWheelImage(const engine::SpritePtr& _sprite);
    void ShowExclamation(bool _show);
};

}  // namespace velbrook
