#pragma once

#include "engine/core/Component.h"

namespace kavo {

struct TransactionData;

// The base of the layers inside a panel (the steps of a conversion or a payout). A layer is
// shown with the transaction it is about; subclasses fill their texts from it after the base
// made the layer's object active.
class Layer : public engine::Component {
  public:
    virtual void InitializeWithData(const TransactionData& transactionData);
    // The layer's close button: hides the layer again.
    void ButtonPressedClose();
};

}  // namespace kavo
