/*
 * Resolves a script's ref, a screen with a field name and an index, to the live component on the
 * built screens. HandlesOf picks the screen's set of handles, and Find and CountOf visit that set,
 * comparing field names. A visited handle arrives as an untyped pointer with its type, which the
 * table of known types turns back into a component. Nothing is cached, so a lookup reflects the
 * screens as they are at the time of the call.
 */
#include "tools/testloop/FirebaseGameLoopReferences.h"

#include <typeinfo>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/ui/ButtonOpenPlatform.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ViewHandles.h"
#include "platform/ui/balance/ButtonRefresh.h"
#include "platform/ui/widgets/ButtonBlueWithSpinner.h"
#include "platform/ui/widgets/ButtonMenu.h"
#include "platform/ui/widgets/ButtonTerms.h"
#include "platform/ui/widgets/InputFieldEmail.h"
#include "platform/ui/widgets/InputFieldPassword.h"
#include "platform/ui/widgets/Slide.h"
#include "platform/ui/widgets/SlideHorizontal.h"
#include "platform/ui/widgets/SlideVertical.h"

namespace devtools {

using Ref = FirebaseGameLoopScript::Ref;

namespace {

// Goes through T because a void pointer carries no type: the cast back to the exact type comes
// first, and the conversion to the base then adjusts the address if the base does not sit at the
// start of the object. `handle` must really have been a T*.
template <class T>
engine::Component* As(void* handle) {
    return static_cast<T*>(handle);
}

// The handle types a View may declare that the loop can act on: every one is a component,
// so its object, its rectangle and its neighbours are found from it.
struct KnownType {
    const std::type_info& type;
    engine::Component* (*cast)(void*);
};
// Types are matched exactly, so a class derived from a listed one needs a row of its own. A handle
// type without a row cannot be found by Find, although CountOf still counts it.
const KnownType kKnownTypes[] = {
    {typeid(engine::Button*), &As<engine::Button>},
    {typeid(engine::Toggle*), &As<engine::Toggle>},
    {typeid(engine::InputField*), &As<engine::InputField>},
    {typeid(engine::ScrollRect*), &As<engine::ScrollRect>},
    {typeid(engine::Text*), &As<engine::Text>},
    {typeid(engine::Image*), &As<engine::Image>},
    {typeid(engine::RectTransform*), &As<engine::RectTransform>},
    {typeid(kavo::ButtonBlueWithSpinner*), &As<kavo::ButtonBlueWithSpinner>},
    {typeid(kavo::ButtonOpenPlatform*), &As<kavo::ButtonOpenPlatform>},
    {typeid(kavo::ButtonRefresh*), &As<kavo::ButtonRefresh>},
    {typeid(kavo::ButtonMenu*), &As<kavo::ButtonMenu>},
    {typeid(kavo::ButtonTerms*), &As<kavo::ButtonTerms>},
    {typeid(kavo::InputFieldEmail*), &As<kavo::InputFieldEmail>},
    {typeid(kavo::InputFieldPassword*), &As<kavo::InputFieldPassword>},
    {typeid(kavo::Slide*), &As<kavo::Slide>},
    {typeid(kavo::SlideHorizontal*), &As<kavo::SlideHorizontal>},
    {typeid(kavo::SlideVertical*), &As<kavo::SlideVertical>},
};

// Null means either an empty handle or a type outside the table; the caller cannot tell the two
// apart.
engine::Component* AsComponent(void* handle, const std::type_info& type) {
    for (const KnownType& known : kKnownTypes)
        if (known.type == type)
            return handle != nullptr ? known.cast(handle) : nullptr;
    return nullptr;
}

}  // namespace

kavo::Panel* FirebaseGameLoopReferences::PanelOf(kavo::PanelTypes type) const {
    return _panels.Slot(type);
}

// Without a pop-up manager every pop-up counts as not built.
kavo::PopUp* FirebaseGameLoopReferences::PopUpOf(kavo::PopUpTypes type) const {
    return _popUps != nullptr ? _popUps->Slot(type) : nullptr;
}

// Null stands for a screen that is not there, which HasScreen, Find and CountOf all rely on.
const kavo::ViewHandles* FirebaseGameLoopReferences::HandlesOf(const Ref& ref) const {
    switch (ref.screen) {
        case Ref::Screen::Front:
            return _front;
        case Ref::Screen::Panel: {
            const kavo::Panel* panel = PanelOf(ref.panel);
            return panel != nullptr ? &panel->Handles() : nullptr;
        }
        case Ref::Screen::PopUp: {
            const kavo::PopUp* popUp = PopUpOf(ref.popUp);
            return popUp != nullptr ? &popUp->Handles() : nullptr;
        }
    }
    return nullptr;
}

bool FirebaseGameLoopReferences::HasScreen(const Ref& ref) const {
    return HandlesOf(ref) != nullptr;
}

engine::Component* FirebaseGameLoopReferences::Find(const Ref& ref) const {
    const kavo::ViewHandles* handles = HandlesOf(ref);
    if (handles == nullptr)
        return nullptr;
    engine::Component* found = nullptr;
    handles->Visit(
        [&](std::string_view field, int index, void* handle, const std::type_info& type) {
            // Visit goes on after a match, so the null check keeps the first component found. The
            // index must match too: refs to a single field carry -1, list entries their position.
            if (found == nullptr && field == ref.field && index == ref.index)
                found = AsComponent(handle, type);
        });
    return found;
}

int FirebaseGameLoopReferences::CountOf(const Ref& ref) const {
    const kavo::ViewHandles* handles = HandlesOf(ref);
    int count = 0;
    if (handles != nullptr) {
        handles->Visit([&](std::string_view field, int index, void*, const std::type_info&) {
            // The index in `ref` is ignored, and entries with a negative index are left out, so a
            // single field counts as 0. Empty handles in a list are counted.
            if (field == ref.field && index >= 0)
                ++count;
        });
    }
    return count;
}

int FirebaseGameLoopReferences::PanelCount() const {
    int count = 0;
    // Asks for each enum value in turn, which relies on the values running from 0 without gaps up
    // to the count.
    for (int i = 0; i < kavo::kPanelTypeCount; ++i)
        count += PanelOf(static_cast<kavo::PanelTypes>(i)) != nullptr ? 1 : 0;
    return count;
}

int FirebaseGameLoopReferences::PopUpCount() const {
    int count = 0;
    for (int i = 0; i < kavo::kPopUpClassCount; ++i)
        count += PopUpOf(static_cast<kavo::PopUpTypes>(i)) != nullptr ? 1 : 0;
    return count;
}

}  // namespace devtools
