#include "platform/ui/PanelSound.h"

#include "engine/ui/Text.h"
#include "platform/ui/PanelKit.h"

namespace kavo {

PanelSound& PanelSound::Build(PanelKit& k, std::string appVersion) {
    auto [panel, body, header] =
        k.MakePanel<PanelSound>("PanelSound", {.titleTerm = "sound_title"}, std::move(appVersion));
    View& v = panel._view;
    v.back = &k.BackButton(header);
    auto& card = k.ui().Card(body);
    k.Heading(card, "sound_heading");
    k.Body(card, "sound_body");
    v.version = &k.Caption(card, "app_version_lbl");
    k.ui().Column(body, {.name = "Rest", .flexible = 1});
    return panel;
}

void PanelSound::OnEnable() {
    if (_view.version != nullptr)
        _view.version->SetReplacement("1.0.0", _appVersion);
}

}  // namespace kavo
