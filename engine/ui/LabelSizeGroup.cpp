#include "engine/ui/LabelSizeGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace engine {

void LabelSizeGroup::Apply() {
    std::vector<Text*> labels;
    for (GameObject* child : gameObject().Children()) {
        if (!child->activeSelf())
            continue;
        auto* button = child->GetComponent<Button>();
        Text* label = button != nullptr ? UIBuilder::ButtonLabel(*button) : nullptr;
        if (label != nullptr && label->gameObject().activeSelf())
            labels.push_back(label);
    }
    float shared = 0.0f;
    for (Text* label : labels) {
        // The fitted size is the label's own, cap or not: a label that grew room (its text
        // changed) is measured afresh rather than held at the last shared size.
        label->UpdateLayout();
        const float fitted = label->FittedFontSize();
        if (fitted <= 0.0f)
            continue;  // not laid out yet (no canvas)
        shared = shared > 0.0f ? std::min(shared, fitted) : fitted;
    }
    for (Text* label : labels)
        label->SetSizeCap(labels.size() > 1 ? shared : 0.0f);
}

}  // namespace engine
