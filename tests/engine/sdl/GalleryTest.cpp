/*
 * Runs the whole gallery through a GalleryRig and checks both ends of it: the pixels it draws and
 * its answers to input. Picture tests save a PNG in the build directory, read it back, compare or
 * sample its pixels and delete it. Input tests build SDL events by hand, pass them straight to the
 * frontend's input, and step the engine where an effect needs frames to show. Each test has a rig
 * of its own, so click and texture counts start afresh. The last test draws no conclusions from
 * pixels: it walks the object tree and measures the labels.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/ui/widgets/ButtonBlueWithSpinner.h"
#include "platform/ui/widgets/KeyboardDummy.h"
#include "platform/ui/widgets/SlideHorizontal.h"
#include "platform/ui/widgets/SlideVertical.h"
#include "tools/gallery/GalleryTicker.h"

namespace engine {
namespace {

using testing::GalleryRig;

// The process id keeps test processes running side by side from overwriting each other's pictures.
// Within one test the names must differ, as "direct" and "baked" do.
std::string TempPath(const std::string& name) {
    return std::string(NUMBRAWL_BINARY_DIR) + "/" + name + "_" + std::to_string(::getpid()) +
           ".png";
}

// Reads a PNG back and answers questions about its pixels (screen coordinates, y up).
class Picture {
  public:
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded != nullptr) {
            // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which the
            // pixel arithmetic below counts on. The conversion makes a new surface, so the loaded
            // one is freed at once.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    // False when loading or converting failed. The other methods dereference the surface, so a
    // test has to assert this first.
    bool Ok() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    // Share of pixels brighter than `luma` in a screen rectangle.
    double BrightShare(float x0, float y0, float x1, float y1, int luma = 190) const {
        int bright = 0, all = 0;
        // Turns y-up screen coordinates into rows counted from the top: in a picture 960 high, y
        // from 420 to 860 becomes rows 100 to 539.
        for (int y = static_cast<int>(Height() - y1); y < static_cast<int>(Height() - y0); ++y) {
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
                // Pixels outside the picture are left out of the total as well, so they do not
                // count as dark.
                if (x < 0 || y < 0 || x >= Width() || y >= Height())
                    continue;
                // Rows are `pitch` bytes apart, which can be more than four bytes times the width.
                const uint8_t* p =
                    static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
                ++all;
                // Integer brightness with weights 3, 6 and 1 over ten. White gives 255 and yellow
                // 229, both above the default of 190; pure green gives 153 and does not count.
                if ((p[0] * 3 + p[1] * 6 + p[2]) / 10 > luma)
                    ++bright;
            }
        }
        // An empty rectangle gives 0, which fails a lower bound but meets an upper one.
        return all > 0 ? static_cast<double>(bright) / all : 0.0;
    }
    // How many distinct colours (reduced to 4 bits a channel) the picture has.
    int DistinctColours() const {
        std::vector<bool> seen(4096, false);
        int n = 0;
        // Every second pixel in both directions is enough for a count, at a quarter of the work.
        for (int y = 0; y < Height(); y += 2) {
            for (int x = 0; x < Width(); x += 2) {
                const uint8_t* p =
                    static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
                // Packs the top four bits of each channel into twelve, an index below 4096: (255,
                // 128, 16) becomes 0xF81, or 3969. Shades that share those bits count as one
                // colour.
                int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
                if (!seen[key]) {
                    seen[key] = true;
                    ++n;
                }
            }
        }
        return n;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

TEST(GalleryScreenshot, IsNotBlankAndShowsTextWhereExpected) {
    GalleryRig rig;
    rig.handles.ticker->Freeze(1.0);
    rig.Step(3);
    const std::string path = TempPath("gallery");
    ASSERT_TRUE(rig.frontend->SaveScreenshot(path));
    Picture pic(path);
    ASSERT_TRUE(pic.Ok());
    EXPECT_EQ(pic.Width(), 540);
    EXPECT_EQ(pic.Height(), 960);
    EXPECT_GT(pic.DistinctColours(), 200);  // gradients, cards, text: far from blank

    // Every sample sentence leaves bright glyph pixels inside its own row, at its start.
    for (size_t i = 0; i < rig.handles.sentences.size(); ++i) {
        Text* t = rig.handles.sentences[i];
        // Corner 0 is the lower left and corner 2 the upper right, with y up as BrightShare()
        // expects.
        auto c = RectTransform::Of(t->gameObject()).GetWorldCorners();
        const float y0 = c[0].y, y1 = c[2].y;
        // Glyph strokes fill little of their row, so a small share of the first 120 pixels already
        // shows that text was drawn.
        EXPECT_GT(pic.BrightShare(c[0].x, y0, c[0].x + 120, y1), 0.03)
            << gallery::LanguageSamples()[i].code;
        // The far right end of the row is empty: short sentences do not reach it.
        EXPECT_LT(pic.BrightShare(c[2].x - 4, y0, c[2].x, y1), 0.02)
            << gallery::LanguageSamples()[i].code;
    }
    // The title is drawn; the gap between two cards is not.
    Text& title = *rig.ui.Canvases()
                       .front()
                       ->gameObject()
                       .FindChild("Page")
                       ->FindChild("Title")
                       ->GetComponent<Text>();
    auto tc = RectTransform::Of(title.gameObject()).GetWorldCorners();
    EXPECT_GT(pic.BrightShare(tc[0].x, tc[0].y, tc[0].x + 200, tc[2].y), 0.08);
    // An eight-pixel strip around x = 270, the middle of the 540-pixel picture.
    EXPECT_LT(pic.BrightShare(266, 420, 274, 860),
              0.01);  // the gutter between the two columns of cards
    // A failed ASSERT returns before this line and leaves the picture on disk to look at.
    std::remove(path.c_str());
}

TEST(GalleryDrawing, BakedFramesShowTheSamePixelsAsDirectDrawing) {
    GalleryRig rig;
    rig.Step(1);
    // Without stepping the engine nothing moves: the first frame is drawn command by command,
    // the later ones from baked textures.
    const std::string direct = TempPath("direct"), baked = TempPath("baked");
    // Taken before the first picture. The check that it has grown is what shows baking took place:
    // two directly drawn pictures would also match each other.
    const uint64_t runsBefore = rig.frontend->Renderer().RunsBaked();
    ASSERT_TRUE(rig.frontend->SaveScreenshot(direct));
    for (int i = 0; i < 10; ++i)
        rig.frontend->DrawFrame(false);
    ASSERT_TRUE(rig.frontend->SaveScreenshot(baked));
    EXPECT_GT(rig.frontend->Renderer().RunsBaked(), runsBefore);
    SDL_Surface* a = IMG_Load(direct.c_str());
    SDL_Surface* b = IMG_Load(baked.c_str());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    // Only `differing` decides the result; `worst` tells the reader of a failure how far off the
    // pixels were.
    int worst = 0;
    long differing = 0;
    // The loop bounds come from the first picture alone, so both must have the same size, as two
    // pictures of one window do.
    for (int y = 0; y < ca->h; ++y) {
        const uint8_t* pa = static_cast<const uint8_t*>(ca->pixels) + y * ca->pitch;
        const uint8_t* pb = static_cast<const uint8_t*>(cb->pixels) + y * cb->pitch;
        // Steps through bytes, not pixels, so each channel is compared by itself, alpha included.
        // A 540 by 960 picture has 2,073,600 of them, of which 50 may be off by more than 4.
        for (int x = 0; x < ca->w * 4; ++x) {
            int d = std::abs(pa[x] - pb[x]);
            worst = std::max(worst, d);
            if (d > 4)
                ++differing;
        }
    }
    // Rounding in the baked alpha may move a channel by a step or two, nowhere more.
    EXPECT_LE(differing, 50) << "worst channel difference " << worst;
    for (SDL_Surface* s : {a, b, ca, cb})
        SDL_FreeSurface(s);
    std::remove(direct.c_str());
    std::remove(baked.c_str());
}

TEST(GalleryDrawing, UnchangedTextBuildsNoTextureAndChangedTextBuildsOne) {
    GalleryRig rig;
    // The ticker is held before the count is taken: a label that changed by itself during the
    // twenty steps below would add textures.
    rig.handles.ticker->Freeze(1.0);
    rig.Step(2);
    const uint64_t built = rig.frontend->Renderer().TextTexturesBuilt();
    // Shows that the counter works at all; one stuck at zero would pass the equality below.
    EXPECT_GT(built, 40u);
    rig.Step(20);
    EXPECT_EQ(rig.frontend->Renderer().TextTexturesBuilt(), built);
    rig.handles.sentences[2]->SetText("A new sentence for the English row.");
    rig.Step(5);
    // Five frames but one build: the new sentence gets its texture once and later frames reuse it,
    // while the other labels keep theirs.
    EXPECT_EQ(rig.frontend->Renderer().TextTexturesBuilt(), built + 1);
    EXPECT_GT(rig.frontend->Renderer().MeshesBaked(), 0u);
}

TEST(GalleryDrawing, LanguageSwitchReshowsBoundLabels) {
    GalleryRig rig;
    rig.Step(1);
    EXPECT_EQ(rig.handles.subtitle->DisplayedText(), "Every right answer adds time to the clock.");
    // The test sets no label text itself. The tap changes the language, and the bound subtitle has
    // to follow by the next step.
    rig.ui.Events().Tap(GalleryRig::Centre(rig.handles.languageButton->gameObject()));
    rig.Step(1);
    EXPECT_EQ(rig.terms.LanguageCode(), "fr");
    EXPECT_EQ(rig.handles.subtitle->DisplayedText(),
              "Chaque bonne réponse ajoute du temps à l’horloge.");
}

// Pushes SDL's own events through the input the way a real window delivers them.
class SdlEvents : public ::testing::Test {
  protected:
    GalleryRig rig;
    // From screen pixels with y up to window points with y down, the units of SDL's mouse events.
    // In a 1080 by 1920 window with two pixels per point, (100, 1820) becomes (50, 50).
    Vector2 ToWindow(Vector2 screen) const {
        Vector2 px = rig.window.PixelSize();
        Vector2 ppp = rig.window.PixelsPerPoint();
        return {screen.x / ppp.x, (px.y - screen.y) / ppp.y};
    }
    void Mouse(Uint32 type, Vector2 screen, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        Vector2 w = ToWindow(screen);
        // SDL_Event is a union, so the type decides which member is filled in: motion events and
        // button events keep their fields in different structs.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            // Mouse events carry whole points, so the position is cut down and can land up to a
            // point away from its target. Aim well inside a widget, as the centres used here do.
            e.motion.x = static_cast<int>(w.x);
            e.motion.y = static_cast<int>(w.y);
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(w.x);
            e.button.y = static_cast<int>(w.y);
        }
        rig.frontend->Input().Handle(e);
    }
    // The touch and finger ids only have to stay the same from press to release, so that the
    // events read as one finger. A test passes another touch id to mark where the event came from.
    void Finger(Uint32 type, Vector2 screen, SDL_TouchID touch = 7, SDL_FingerID finger = 3) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        Vector2 px = rig.window.PixelSize();
        // SDL gives touch positions as fractions of the window from its top left, so pixels per
        // point play no part: (270, 240) in a 540 by 960 window becomes (0.5, 0.75).
        e.tfinger.x = screen.x / px.x;
        e.tfinger.y = (px.y - screen.y) / px.y;
        rig.frontend->Input().Handle(e);
    }
    void TypeText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds a small fixed array. Longer text is cut to fit and still ends in a zero,
        // so a test with long text must send it in pieces.
        std::snprintf(e.text.text, sizeof(e.text.text), "%s", utf8);
        rig.frontend->Input().Handle(e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        rig.frontend->Input().Handle(e);
    }
};

TEST_F(SdlEvents, MouseTouchAndSyntheticTapsClickTheSameButton) {
    rig.Step(1);
    const Vector2 play = GalleryRig::Centre(rig.handles.playButton->gameObject());
    // No step is needed between press, release and check: the click is counted while the events
    // are handled. The counter is never reset, so each kind of input adds one.
    Mouse(SDL_MOUSEBUTTONDOWN, play);
    Mouse(SDL_MOUSEBUTTONUP, play);
    EXPECT_EQ(rig.handles.playClicks, 1);
    Finger(SDL_FINGERDOWN, play);
    Finger(SDL_FINGERUP, play);
    EXPECT_EQ(rig.handles.playClicks, 2);
    rig.ui.Events().Tap(play);
    EXPECT_EQ(rig.handles.playClicks, 3);
}

TEST_F(SdlEvents, SyntheticDuplicatesAreDropped) {
    rig.Step(1);
    const Vector2 play = GalleryRig::Centre(rig.handles.playButton->gameObject());
    // A touch, and the mouse events SDL makes from it.
    Finger(SDL_FINGERDOWN, play);
    // SDL marks a mouse event made from a touch with SDL_TOUCH_MOUSEID, and a touch made from the
    // mouse with SDL_MOUSE_TOUCHID. Input has to drop both by that mark, or each half of this test
    // would count two clicks instead of one.
    Mouse(SDL_MOUSEBUTTONDOWN, play, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERUP, play);
    Mouse(SDL_MOUSEBUTTONUP, play, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(rig.handles.playClicks, 1);
    // A click, and the touch events SDL makes from it.
    Mouse(SDL_MOUSEBUTTONDOWN, play);
    Finger(SDL_FINGERDOWN, play, SDL_MOUSE_TOUCHID);
    Mouse(SDL_MOUSEBUTTONUP, play);
    Finger(SDL_FINGERUP, play, SDL_MOUSE_TOUCHID);
    EXPECT_EQ(rig.handles.playClicks, 2);
}

TEST_F(SdlEvents, FocusLossPausesAndGainResumes) {
    rig.Step(1);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(rig.engine.IsApplicationPaused());
    // Read after the pause has begun, so five steps must leave it exactly equal, with no
    // tolerance.
    const double t = rig.engine.Time().time;
    rig.Step(5);
    EXPECT_EQ(rig.engine.Time().time, t);  // game time stands still
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(rig.engine.IsApplicationPaused());
    rig.Step(1);
    EXPECT_GT(rig.engine.Time().time, t);
}

TEST_F(SdlEvents, EveryWidgetAnswersTouch) {
    rig.Step(2);
    // The centre is looked up at the moment of the tap, so widgets that have moved are still hit.
    // The step afterwards lets the effect reach the widgets.
    auto tap = [&](GameObject& o) {
        Finger(SDL_FINGERDOWN, GalleryRig::Centre(o));
        Finger(SDL_FINGERUP, GalleryRig::Centre(o));
        rig.Step(1);
    };
    // Toggles.
    EXPECT_TRUE(rig.handles.soundToggle->isOn());
    tap(rig.handles.soundToggle->gameObject());
    EXPECT_FALSE(rig.handles.soundToggle->isOn());
    // Input fields: focus, typing through SDL's text events, the masked password revealed.
    tap(rig.handles.email->gameObject());
    EXPECT_TRUE(rig.handles.email->isFocused());
    // SDL sends text events to a window only while text input is on, so focusing a field has to
    // switch it on. TypeText() bypasses SDL's queue and would not notice if it were off.
    EXPECT_TRUE(SDL_IsTextInputActive());
    TypeText("player@example.com");
    EXPECT_EQ(rig.handles.email->text(), "player@example.com");
    tap(rig.handles.password->gameObject());
    EXPECT_FALSE(rig.handles.email->isFocused());
    // Reads what is shown rather than the field's value: one bullet for each character until the
    // reveal button is tapped.
    EXPECT_EQ(rig.handles.password->textComponent()->text(), "••••••••");
    tap(rig.handles.revealButton->gameObject());
    EXPECT_EQ(rig.handles.password->textComponent()->text(), "hunter22");
    // The busy button shows its spinner.
    tap(rig.handles.busyButton->gameObject());
    EXPECT_FALSE(rig.handles.busyButton->interactable());
    // A link in the rich text.
    engine::Text* rich = rig.handles.richText;
    // FindLinkAt() and LineHeight() read the layout, so it has to be up to date first.
    rich->UpdateLayout();
    auto c = RectTransform::Of(rich->gameObject()).GetWorldCorners();
    // The layout works in canvas units and the corners in pixels; the scale factor joins the two.
    const float lineHeight = rich->Layout().LineHeight() * rig.handles.canvas->scaleFactor();
    bool tapped = false;
    // Probes the middle of the first line every four pixels from the left, since the link's place
    // depends on the font. The link must therefore begin on that line, and the first point that
    // hits it is tapped.
    for (float x = c[0].x; x < c[2].x && !tapped; x += 4) {
        Vector2 p{x, c[1].y - lineHeight * 0.5f};
        if (rich->FindLinkAt(p) == "terms") {
            Finger(SDL_FINGERDOWN, p);
            Finger(SDL_FINGERUP, p);
            tapped = true;
        }
    }
    // Tells a link that was not found from one that was tapped without effect.
    EXPECT_TRUE(tapped);
    EXPECT_EQ(rig.handles.linkClicks, 1);
    // The language list scrolls under a finger.
    const Vector2 list = GalleryRig::Centre(rig.handles.languages->gameObject());
    Finger(SDL_FINGERDOWN, list);
    for (int i = 1; i <= 5; ++i) {
        // Each offset counts from where the finger went down: 20, 40 and so on up to 100 pixels,
        // not 20 more than a running sum.
        Finger(SDL_FINGERMOTION, list + Vector2(0, 20.0f * i));
        rig.Step(1);
    }
    // Checked while the finger is still down, because letting go starts the way back to zero.
    EXPECT_GT(rig.handles.languages->content()->anchoredPosition().y, 10.0f);
    Finger(SDL_FINGERUP, list + Vector2(0, 100));
    rig.Step(120);
    EXPECT_NEAR(rig.handles.languages->content()->anchoredPosition().y, 0.0f,
                1.0f);  // springs back
}

TEST_F(SdlEvents, PlatformWidgetsPageAnswersTouch) {
    rig.Step(2);
    auto tap = [&](GameObject& o) {
        Finger(SDL_FINGERDOWN, GalleryRig::Centre(o));
        Finger(SDL_FINGERUP, GalleryRig::Centre(o));
        rig.Step(1);
    };
    gallery::WidgetHandles& w = rig.handles.widgets;
    tap(rig.handles.widgetsButton->gameObject());
    EXPECT_TRUE(w.canvas->gameObject().activeSelf());
    EXPECT_FALSE(rig.handles.galleryRoot->activeSelf());

    // A finger flings the pages one page on; the dots follow.
    const Vector2 pages = GalleryRig::Centre(w.pages->gameObject());
    Finger(SDL_FINGERDOWN, pages);
    // Four moves of 40 pixels to the left, with a step after each so that the pages see a drag
    // over time and not one jump. The release is at the last point, 160 pixels along.
    for (int i = 1; i <= 4; ++i) {
        Finger(SDL_FINGERMOTION, pages - Vector2(40.0f * i, 0));
        rig.Step(1);
    }
    Finger(SDL_FINGERUP, pages - Vector2(160, 0));
    rig.Step(60);
    // Sixty steps let the movement end, so the page aimed for and the page nearest now are both
    // page 1.
    EXPECT_EQ(w.pages->TargetIndex(), 1);
    EXPECT_EQ(w.pages->ClosestPageIndex(), 1);

    // The drawer's header opens it; the keyboard button raises the stand-in keyboard.
    tap(w.drawerHeader->gameObject());
    // The drawer gets time to come to rest before its header is tapped again, since the header's
    // centre is looked up afresh for each tap.
    rig.Step(60);
    EXPECT_TRUE(w.drawer->IsOpenTarget());
    tap(w.drawerHeader->gameObject());
    rig.Step(60);
    EXPECT_FALSE(w.drawer->IsOpenTarget());
    tap(w.keyboardButton->gameObject());
    rig.Step(30);
    EXPECT_TRUE(w.keyboard->IsVisible());

    // The busy button spins and takes no second tap; back shows the engine's widgets.
    tap(w.busyButton->gameObject());
    EXPECT_TRUE(w.busy->IsLoading());
    EXPECT_FALSE(w.busyButton->interactable());
    // The busy button is still loading here, so this also shows that it does not block the way
    // back.
    tap(w.backButton->gameObject());
    EXPECT_TRUE(rig.handles.galleryRoot->activeSelf());
    EXPECT_FALSE(w.canvas->gameObject().activeSelf());
}

// Every label of the platform's widgets page fits its box in every language at both sizes,
// and every character it shows is in its face: the drawer and the keyboard open, so that all
// of them are laid out. A fault names the language, the size, the object and the text.
TEST(GalleryWidgetsLayout, EveryLabelFitsItsBoxInEveryLanguage) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        GalleryRig rig(w, h);
        // The page is shown and the drawer opened once per size; the language then changes under
        // them, so labels already laid out have to fit their new text.
        gallery::ShowWidgetsPage(rig.handles, true);
        rig.handles.widgets.drawer->Open(true);
        for (const gallery::LanguageSample& lang : gallery::LanguageSamples()) {
            rig.terms.SetLanguage(lang.code);
            rig.Step(2);
            int checked = 0;
            // Walks the tree with a stack of its own instead of recursion. The pointers are
            // borrowed from the scene.
            std::vector<GameObject*> stack{&rig.handles.widgets.canvas->gameObject()};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                // An inactive object hides its whole subtree, so its children are not pushed
                // either.
                if (!o->activeInHierarchy())
                    continue;
                // Children are pushed before the object's own text is looked at, because
                // containers without a label still hold labelled objects.
                for (GameObject* c : o->Children())
                    stack.push_back(c);
                Text* t = o->GetComponent<Text>();
                if (t == nullptr || !t->isActiveAndEnabled() || t->DisplayedText().empty())
                    continue;
                t->UpdateLayout();
                const Vector2 box = RectTransform::Of(*o).Size();
                const std::string where = std::string(lang.code) + " " + std::to_string(w) + "x" +
                                          std::to_string(h) + " " + o->Name() + " \"" +
                                          t->DisplayedText() + "\"";
                // Half a unit is allowed for rounding in the sums of glyph widths; the height gets
                // the same.
                EXPECT_LE(t->Layout().Width(), box.x + 0.5f) << where << " is too wide";
                EXPECT_LE(t->Layout().Height(), box.y + 0.5f) << where << " is too tall";
                for (const auto& line : t->Layout().Lines()) {
                    for (const auto& run : line.runs) {
                        // Asked run by run, since each run of a line carries its own font along
                        // with its text.
                        EXPECT_TRUE(
                            rig.fonts.MissingInAllFaces(run.data.font, run.data.text).empty())
                            << where << " has characters no face has";
                    }
                }
                ++checked;
            }
            // Guards against a walk that finds nothing and so reports no fault: at least 16 labels
            // must have been measured in each language.
            EXPECT_GT(checked, 15) << lang.code;
        }
    }
}

}  // namespace
}  // namespace engine
