#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavo {

struct PlatformUIParts;

// Shows one panel or one pop-up of the built platform screens with sample data, for
// pictures and checks that need no back end: the screenshot flags, the contact sheet, the
// layout check and the benchmarks.
class PlatformUISamples {
  public:
    // The PanelTypes names of the panels this build has ("Background", "Sound").
    static std::vector<std::string> PanelNames(const PlatformUIParts& parts);
    // Every pop-up sample: the POPUP_TYPE kinds that are raised, then the PopUpTypes classes
    // this build has.
    static std::vector<std::string> PopUpKinds(const PlatformUIParts& parts);

    // Closes every panel and pop-up at once, leaving nothing shown.
    static void Clear(PlatformUIParts& parts);
    // Opens the panel named `name` (a PanelTypes member) over the backdrop, at once. False,
    // with `error` saying why, for an unknown name or a panel this build does not have.
    static bool ShowPanel(PlatformUIParts& parts, std::string_view name, std::string& error);
    // Opens the pop-up for `kind` (a POPUP_TYPE or PopUpTypes member) over the backdrop in
    // the form the system raises it, with sample values. False with `error` as above.
    static bool ShowPopUp(PlatformUIParts& parts, std::string_view kind, std::string& error);
};

}  // namespace kavo
