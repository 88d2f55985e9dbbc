#pragma once

#include <string>

// Pictures of the platform's panels and pop-ups with sample data, drawn offscreen with the
// software renderer and needing no back end.
struct PanelShotOptions {
    std::string assets;  // the asset folder (theme, UI settings, term tables, art)
    // One picture: `file` of `panel` (a PanelTypes member) or `popup` (a POPUP_TYPE or
    // PopUpTypes member) in `language`.
    std::string file;
    std::string panel;
    std::string popup;
    std::string language = "en";
    int width = 540;
    int height = 960;
    // Every panel and pop-up in every language at 540 x 960 and 1080 x 1920 under this
    // folder, with an index.html contact sheet; used instead of the above when not empty.
    std::string allFolder;
};

// 0 on success; prints what it saved, or why it could not, and returns non-zero.
int RunPanelScreenshots(const PanelShotOptions& options);
