/*
 * Shows or hides a layer through its object's active state, ignoring the transaction.
 */
#include "platform/ui/Layer.h"

#include "engine/core/GameObject.h"

namespace kavo {

void Layer::InitializeWithData(const TransactionData& /*transactionData*/) {
    gameObject().SetActive(true);
}

void Layer::ButtonPressedClose() {
    gameObject().SetActive(false);
}

}  // namespace kavo
