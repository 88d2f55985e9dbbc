/*
 * Turns SDL's event queue into calls on the UI's event system, the engine and two events of its
 * own. Pump drains the queue through Handle, which converts positions to the UI's pixels with y
 * pointing up and picks the receiver by event type. Three pieces of state outlast an event: the
 * fingers now down with their pointer ids, whether the left button is held, and whether the next
 * event may be a hot key's character. Pause clears the first two, so a press never survives a loss
 * of focus.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRoot.h"

namespace engine {

SdlInput::SdlInput(Engine& engine, UIRoot& ui, SdlWindow& window)
    : engine_(engine), ui_(ui), window_(window) {}

void SdlInput::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
        Handle(e);
    // Asked after the queue is empty, so a click in this batch that moved the focus already
    // counts. SDL is called only when the wanted state differs from its own.
    const bool want = ui_.Events().WantsTextInput();
    if (want != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (want) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

// Maps SDL's arbitrary finger id to the smallest pointer id no other finger holds: with 0 and 2 in
// use, a new finger gets 1. Without create, an unknown finger gives -1000, which no finger can
// hold because ids count up from 0.
int SdlInput::FingerPointer(long long fingerId, bool create) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end())
        return it->second;
    if (!create)
        return -1000;
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, p] : fingers_)
            taken = taken || p == id;
        // Leaves before the loop's ++id, so id is still the free one.
        if (!taken)
            break;
    }
    fingers_[fingerId] = id;
    return id;
}

// Runs for both focus loss and minimising, which may follow each other; the second finds nothing
// held and only repeats the state to the engine.
void SdlInput::Pause(bool paused) {
    if (paused) {
        // Whatever was held down is let go without a click.
        EventSystem& ev = ui_.Events();
        if (mouseDown_)
            ev.PointerCancel(PointerEventData::kMouse);
        for (auto& [f, p] : fingers_)
            ev.PointerCancel(p);
        // Forgotten fingers may still be on the glass: their later motion and release find no
        // pointer id and are ignored.
        fingers_.clear();
        mouseDown_ = false;
    }
    engine_.SetApplicationPaused(paused);
}

bool SdlInput::AddHotKey(std::string_view keyName, std::function<void()> pressed) {
    // Copied to a string because a string_view need not end in a null, which SDL's C function
    // requires.
    const SDL_Keycode key = SDL_GetKeyFromName(std::string(keyName).c_str());
    if (key == SDLK_UNKNOWN)
        return false;
    // Adding the same key again replaces its action.
    hotKeys_[key] = std::move(pressed);
    return true;
}

void SdlInput::Handle(const SDL_Event& e) {
    EventSystem& ev = ui_.Events();
    // A hot key's character comes as the very next event, if at all (a dead key sends none).
    const bool hotKeyText = dropText_;
    // Cleared for each event before the switch, so the flag covers exactly one event; a hot key's
    // press sets it again below.
    dropText_ = false;
    const Vector2 pixels = window_.PixelSize();
    const Vector2 ppp = window_.PixelsPerPoint();
    // Mouse positions are in window points from the top left. With 800 pixels of height and 2
    // pixels per point, y = 100 becomes 800 - 200 = 600.
    auto mouseAt = [&](int x, int y) {
        return Vector2{static_cast<float>(x) * ppp.x, pixels.y - static_cast<float>(y) * ppp.y};
    };
    // Finger positions are fractions of the window, so they scale by its pixel size alone: y =
    // 0.25 of 800 pixels becomes 600.
    auto touchAt = [&](float x, float y) { return Vector2{x * pixels.x, pixels.y - y * pixels.y}; };
    switch (e.type) {
        case SDL_QUIT:
            engine_.RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Pause(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    Pause(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Pause(false);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Pause(false);
                    needsRedraw_.Invoke();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    ui_.SetScreenSize(window_.PixelSize());
                    needsRedraw_.Invoke();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                    needsRedraw_.Invoke();
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    // A point outside the screen, so that nothing stays under the pointer once it
                    // has left. During a drag the last position is kept instead.
                    if (!mouseDown_)
                        ev.PointerMove(PointerEventData::kMouse, {-1.0f, -1.0f});
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;
            mouseDown_ = true;
            ev.PointerDown(PointerEventData::kMouse, mouseAt(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;
            mouseDown_ = false;
            ev.PointerUp(PointerEventData::kMouse, mouseAt(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;
            ev.PointerMove(PointerEventData::kMouse, mouseAt(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                break;
            int mx = 0, my = 0;
            // The position is asked for separately and goes through the same conversion as a
            // click.
            SDL_GetMouseState(&mx, &my);
            float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
            // A flipped wheel reports both axes with the opposite sign; negating them gives one
            // direction for every setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            ev.Scroll(mouseAt(mx, my), {dx, dy});
            break;
        }
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                break;
            ev.PointerDown(FingerPointer(e.tfinger.fingerId, true),
                           touchAt(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                break;
            int id = FingerPointer(e.tfinger.fingerId, false);
            // No press is on record for this finger, for instance after Pause dropped it.
            if (id != -1000)
                ev.PointerMove(id, touchAt(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                break;
            int id = FingerPointer(e.tfinger.fingerId, false);
            if (id == -1000)
                break;
            ev.PointerUp(id, touchAt(e.tfinger.x, e.tfinger.y));
            // Erased only after the release is sent; from here the pointer id is free for the next
            // finger.
            fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_TEXTINPUT:
            if (hotKeyText)
                break;
            ev.SendText(e.text.text);
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            if (auto hot = hotKeys_.find(k); hot != hotKeys_.end()) {
                // SDL sends the key's character next: it belongs to the hot key, not a field.
                dropText_ = true;
                // A held key acts once, but its repeats still set the flag above, so their
                // characters are dropped as well. An empty action is skipped, since calling an
                // empty std::function throws.
                if (e.key.repeat == 0 && hot->second)
                    hot->second();
                break;
            }
            // KMOD_GUI is the Command key on a Mac, where it takes Ctrl's place for pasting.
            const bool ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
            // Escape with a focused field falls through to the editing keys below; the Android
            // back key is reported either way.
            if (k == SDLK_AC_BACK || (k == SDLK_ESCAPE && !ev.WantsTextInput())) {
                backPressed_.Invoke();
                break;
            }
            if (!ev.WantsTextInput())
                break;
            if (ctrl && k == SDLK_v && SDL_HasClipboardText()) {
                // SDL hands over a copy that must be released with SDL_free.
                char* text = SDL_GetClipboardText();
                if (text != nullptr) {
                    ev.SendText(text);
                    SDL_free(text);
                }
                break;
            }
            // Only editing keys are handled here; typed characters arrive as SDL_TEXTINPUT.
            switch (k) {
                case SDLK_BACKSPACE:
                    ev.SendKey(EditKey::Backspace);
                    break;
                case SDLK_DELETE:
                    ev.SendKey(EditKey::Delete);
                    break;
                case SDLK_LEFT:
                    ev.SendKey(EditKey::Left);
                    break;
                case SDLK_RIGHT:
                    ev.SendKey(EditKey::Right);
                    break;
                case SDLK_HOME:
                    ev.SendKey(EditKey::Home);
                    break;
                case SDLK_END:
                    ev.SendKey(EditKey::End);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    ev.SendKey(EditKey::Enter);
                    break;
                case SDLK_ESCAPE:
                    ev.SendKey(EditKey::Escape);
                    break;
                case SDLK_TAB:
                    ev.SendKey(EditKey::Tab);
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
