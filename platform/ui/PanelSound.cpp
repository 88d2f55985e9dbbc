/*
 * Shows the two sound switches and the version line, and passes each flip on to the sound
 * settings. Enabling the panel copies the stored values into the switches silently; a flip by the
 * player goes through OnSwitch, which stores it or puts the switch back. Both directions set the
 * switches without notifying, which keeps them from triggering each other.
 */
#include "platform/ui/PanelSound.h"

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/core/SoundSettings.h"
#include "platform/ui/PanelKit.h"

namespace kavo {

namespace {
constexpr const char* kIconEffects = "\xee\x81\x90";  // U+E050 volume_up
constexpr const char* kIconMusic = "\xee\x90\x85";    // U+E405 music_note
}  // namespace

PanelSound& PanelSound::Build(PanelKit& k, std::string appVersion, SoundSettings* settings) {
    auto [panel, body, header] = k.MakePanel<PanelSound>("PanelSound", {.titleTerm = "sound_title"},
                                                         std::move(appVersion), settings);
    View& v = panel._view;
    v.back = &k.BackButton(header);
    auto& card = k.ui().Card(body);
    k.Heading(card, "sound_heading");
    k.Body(card, "sound_body");
    // The switches start as on just for building; ShowSettings puts the stored values in when the
    // panel is enabled.
    v.effects =
        &k.ui().Toggle(card, {.term = "sound_effects_lbl", .icon = kIconEffects, .on = true});
    v.music = &k.ui().Toggle(card, {.term = "sound_music_lbl", .icon = kIconMusic, .on = true});
    v.version = &k.Caption(card, "app_version_lbl");
    k.ui().Column(body, {.name = "Rest", .flexible = 1});
    // The callbacks keep this pointer and are not unsubscribed here, so the panel must live as
    // long as its switches can report a change. The last argument of OnSwitch picks the setting:
    // false for effects, true for music.
    PanelSound* p = &panel;
    v.effects->onValueChanged().Subscribe(
        [p](bool on) { p->OnSwitch(*p->_view.effects, on, false); });
    v.music->onValueChanged().Subscribe([p](bool on) { p->OnSwitch(*p->_view.music, on, true); });
    return panel;
}

void PanelSound::OnEnable() {
    if (_view.version != nullptr)
        _view.version->SetReplacement("1.0.0", _appVersion);
    ShowSettings();
}

void PanelSound::ShowSettings() {
    if (_view.effects == nullptr)
        return;  // enabled while it is being built
    const bool effects = _soundSettings == nullptr || _soundSettings->EffectsOn();
    const bool music = _soundSettings == nullptr || _soundSettings->MusicOn();
    // A notifying setter would run OnSwitch and write the value just read back to the store.
    _view.effects->SetIsOnWithoutNotify(effects);
    _view.music->SetIsOnWithoutNotify(music);
}

void PanelSound::OnSwitch(engine::Toggle& toggle, bool on, bool music) {
    // The switches obey the blocking rule like the panel's buttons: a tap during the slide or
    // under a pop-up leaves the setting as it was.
    bool stored = false;
    if (!IsInteractionBlocked() && _soundSettings != nullptr)
        stored = music ? _soundSettings->SetMusicOn(on) : _soundSettings->SetEffectsOn(on);
    // Undoes a flip that was not stored. If the player turns music off (on = false) and the store
    // refuses, the switch is set to !false, on again.
    if (!stored)
        toggle.SetIsOnWithoutNotify(!on);
}

}  // namespace kavo
