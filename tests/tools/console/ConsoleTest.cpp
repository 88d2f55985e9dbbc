// The developer console through SDL's events and the UI's event system: opening and closing,
// filters and collapsing, a long log, the input line and the lines' context.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/console/ConsoleRig.h"
#include "tools/console/Console.h"
#include "tools/console/Log.h"
#include "tools/console/LogMessageRow.h"

namespace {

using devtools::Log;
using devtools::LogType;
using devtools::testing::ConsoleRig;

class ConsoleTest : public ::testing::Test {
  protected:
    ConsoleTest() {
        // Lines logged while the rig starts are taken in by these frames and then cleared, so that
        // tests can count lines from zero.
        rig.Step(2);
        View().log->Clear();
    }
    const devtools::ConsoleView& View() const { return rig.View(); }
    bool Open() const { return View().console->IsOpen(); }
    bool WindowShown() const { return View().window->gameObject().activeSelf(); }
    // The texts of the lines the list shows, oldest first, with their counters.
    std::vector<std::pair<std::string, int>> Shown() const {
        // The number is the collapse counter, which is 0 for a line that was not repeated.
        std::vector<std::pair<std::string, int>> out;
        for (size_t i = 0; i < View().log->ShownCount(); ++i)
            out.emplace_back(View().log->Shown(i).LogString(), View().log->Shown(i).Count());
        return out;
    }

    ConsoleRig rig;
};

TEST_F(ConsoleTest, TheBackQuoteSlidesTheWindowInAndOutAndIsNotTyped) {
    EXPECT_FALSE(Open());
    EXPECT_FALSE(WindowShown());

    rig.Key(SDLK_BACKQUOTE, "`");
    // One frame is 1/64 of a second, too short for the slide to finish, so the percentage must lie
    // strictly between its ends.
    rig.Step(1);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(WindowShown());
    EXPECT_GT(View().console->Percent(), 0.0f);
    EXPECT_LT(View().console->Percent(), 1.0f);  // sliding, not jumping
    rig.Settle();
    // Compared exactly on purpose: the slide has to land on its end values, not merely come near
    // them.
    EXPECT_EQ(View().console->Percent(), 1.0f);
    EXPECT_EQ(View().window->anchoredPosition().y, 0.0f);

    // Typing into the input line: the back-quote still toggles and never lands in the field.
    rig.Click(View().input->gameObject());
    rig.Text("ab");
    // Key sends the key press and then the text event that SDL would deliver with it, so this
    // checks that the text half is swallowed even while the field has the keyboard. The open state
    // flips with the event itself, before a frame is stepped.
    rig.Key(SDLK_BACKQUOTE, "`");
    EXPECT_EQ(View().input->text(), "ab");
    EXPECT_FALSE(Open());
    rig.Settle();
    EXPECT_EQ(View().console->Percent(), 0.0f);
    // Once the slide out is over the window object is inactive, not just moved out of sight.
    EXPECT_FALSE(WindowShown());
}

// The toggle fires when the number of fingers rises to three, not while three are held. Going from
// three to four does nothing more, and dropping to two arms it again: in the third case the window
// opens at 3, stays open at 2 and closes at the next 3.
TEST_F(ConsoleTest, ThreeFingersToggleOncePerTouch) {
    // Fingers down per frame, and whether the console is open after that frame.
    struct Frame {
        int fingers;
        bool open;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"two fingers do nothing", {{2, false}, {2, false}, {0, false}}},
        {"three held over frames toggle once", {{3, true}, {3, true}, {3, true}, {0, true}}},
        {"lift one and put it back toggles again", {{3, true}, {2, true}, {3, false}, {0, false}}},
        {"four held toggle once", {{4, true}, {4, true}, {4, true}, {0, true}}},
        {"fingers one by one toggle at the third", {{1, false}, {2, false}, {3, true}, {4, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig per case starts with the console closed and no finger down, so no case depends
        // on the one before it.
        ConsoleRig fresh;
        // Counts the fingers held and is also the next finger id, so ids 0 to down - 1 are
        // touching. Going from 3 to 2 lifts id 2, and going back to 3 puts id 2 down again.
        int down = 0;
        for (const Frame& f : c.frames) {
            for (; down < f.fingers; ++down)
                fresh.Finger(SDL_FINGERDOWN, down, {50.0f + 40.0f * static_cast<float>(down), 900});
            while (down > f.fingers)
                fresh.Finger(SDL_FINGERUP, --down);
            fresh.Step(1);
            EXPECT_EQ(fresh.View().console->IsOpen(), f.open) << "with " << f.fingers << " fingers";
        }
    }
}

// A new line that equals one of the two newest raises that line's counter instead of being added.
// For A, B, A, B the third line matches the one before the newest and the fourth matches B, which
// leaves two lines with a counter of 1 each. In A, B, C, A the first A is already third from the
// end, so the last A is added as a new line.
TEST_F(ConsoleTest, CollapsingLooksAtTheTwoNewestLines) {
    struct Case {
        const char* name;
        std::vector<const char*> lines;  // written as warnings
        // The counter holds the repeats, not the occurrences: three equal lines give 2.
        std::vector<std::pair<std::string, int>> shown;
    };
    const Case cases[] = {
        {"three of a kind", {"W", "W", "W"}, {{"W", 2}}},
        {"alternating", {"A", "B", "A", "B"}, {{"A", 1}, {"B", 1}}},
        {"three apart are not collapsed",
         {"A", "B", "C", "A"},
         {{"A", 0}, {"B", 0}, {"C", 0}, {"A", 0}}},
    };
    rig.Key(SDLK_BACKQUOTE);
    rig.Settle();
    rig.Click(View().collapse->gameObject());
    ASSERT_TRUE(View().log->Collapse());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the clear, the last lines of the previous case would still be among the two
        // newest and could absorb the first lines of this one.
        View().log->Clear();
        for (const char* line : c.lines)
            engine::Log::Warning(line);
        // A written line joins the list in a frame, so each check of Shown needs a step after the
        // writing.
        rig.Step(1);
        EXPECT_EQ(Shown(), c.shown);
    }
    // The counter shows on the row.
    View().log->Clear();
    for (int i = 0; i < 3; ++i)
        engine::Log::Warning("again");
    rig.Step(1);
    // The three equal lines have collapsed into one, so row 0 is the only row and carries the
    // counter.
    auto* row = View().list->RowFor(0)->gameObject().GetComponent<devtools::LogMessageRow>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->CountObject().activeSelf());
    EXPECT_EQ(row->CountText().text(), "2");

    // Off again: repeats are lines of their own.
    rig.Click(View().collapse->gameObject());
    View().log->Clear();
    engine::Log::Warning("W");
    engine::Log::Warning("W");
    rig.Step(1);
    EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, int>>{{"W", 0}, {"W", 0}}));
}

// A chip filters what is shown and deletes nothing: the log keeps taking in lines of a type that
// is off, and switching the type on again brings back both the old lines and those written
// meanwhile.
TEST_F(ConsoleTest, ATappedTypeChipHidesAndShowsItsLines) {
    rig.Key(SDLK_BACKQUOTE);
    rig.Settle();
    engine::Log::Warning("careful");
    engine::Log::Error("broken");
    engine::Log::Info("hello");
    rig.Step(1);
    // The type's value is the index into both the switches of the view and the flags of the log.
    const size_t warning = static_cast<size_t>(LogType::Warning);
    rig.Click(View().typeSwitches[warning]->gameObject());
    rig.Step(1);
    EXPECT_FALSE(View().log->LogTypesOn()[warning]);
    // Texts are counted one by one because the whole list also holds lines that the test did not
    // write.
    std::vector<std::string> texts;
    for (auto& [text, count] : Shown())
        texts.push_back(text);
    // The chip's own line about the toggle is not among the three.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "careful"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "broken"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "hello"), 1);

    engine::Log::Warning("hidden while off");
    rig.Step(1);
    // Messages holds the lines whatever the filter says, while Shown holds what passes it.
    EXPECT_EQ(View().log->Messages().back().LogString(), "hidden while off");
    // Calling back() is valid here because the error and the info line are still shown, so the
    // list is not empty.
    EXPECT_NE(Shown().back().first, "hidden while off");

    rig.Click(View().typeSwitches[warning]->gameObject());
    rig.Step(1);
    texts.clear();
    for (auto& [text, count] : Shown())
        texts.push_back(text);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "careful"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "hidden while off"), 1);
}

TEST_F(ConsoleTest, TenThousandLinesKeepOnlyTheVisibleRowsBuilt) {
    rig.Key(SDLK_BACKQUOTE);
    rig.Settle();
    for (size_t i = 0; i < Log::MAX_LOG_MESSAGES; ++i)
        engine::Log::Info("line " + std::to_string(i));
    rig.Step(1);
    ASSERT_EQ(View().log->ShownCount(), Log::MAX_LOG_MESSAGES);
    // EndVisible is one past the last visible row, so the difference is the number of rows in
    // view.
    const size_t rowsInView = View().list->EndVisible() - View().list->FirstVisible();
    EXPECT_GT(rowsInView, 0u);
    // Row objects are built for the rows in view and not for each line; the check leaves room for
    // two more than are visible.
    EXPECT_LE(View().list->RowObjects(), rowsInView + 2);
    // The view follows the newest line.
    EXPECT_EQ(View().list->EndVisible(), Log::MAX_LOG_MESSAGES);

    // One more distinct line pushes the oldest out.
    engine::Log::Info("one more");
    rig.Step(1);
    EXPECT_EQ(View().log->Messages().size(), Log::MAX_LOG_MESSAGES);
    EXPECT_EQ(View().log->Messages().front().LogString(), "line 1");
    EXPECT_EQ(View().log->Messages().back().LogString(), "one more");
    EXPECT_LE(View().list->RowObjects(), rowsInView + 2);
}

TEST_F(ConsoleTest, TypedTextReachesTheLogAndTheFieldEmpties) {
    std::vector<std::string> written;
    // The view passed in does not own its text, so the listener stores a copy. Being declared
    // after the vector it fills, the listener is removed before that vector is destroyed.
    engine::ScopedLogListener listener([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Log)
            written.emplace_back(m);
    });
    rig.Key(SDLK_BACKQUOTE);
    rig.Settle();
    rig.Click(View().input->gameObject());
    rig.Text("hello console");
    EXPECT_EQ(View().input->text(), "hello console");
    // This is how the event system tells that a text field has the keyboard, which the click above
    // gave it.
    EXPECT_TRUE(rig.ui.Events().WantsTextInput());
    rig.Key(SDLK_RETURN);
    rig.Step(1);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), "hello console");
    EXPECT_EQ(View().input->text(), "");
    // The typed line takes the same way as any logged line, so it also appears in the console's
    // own list after the frame.
    EXPECT_EQ(Shown().back().first, "hello console");
    // The field keeps the keyboard for the next line, and the send button works too.
    rig.Text("second");
    rig.Click(View().send->gameObject());
    rig.Step(1);
    EXPECT_EQ(written.back(), "second");
    // An empty line writes nothing.
    const size_t before = written.size();
    rig.Key(SDLK_RETURN);
    EXPECT_EQ(written.size(), before);
}

// A component that writes one line in its Update.
class Chatty : public engine::Component {
  protected:
    void Update() override {
        // Writing from inside Update gives the line a hook, an object and a component as its
        // context. The flag limits it to one line, however many frames are stepped.
        if (!_done)
            engine::Log::Error("chatty failed");
        _done = true;
    }

  private:
    bool _done = false;
};

TEST_F(ConsoleTest, ATappedLineShowsTheContextItWasWrittenIn) {
    rig.Key(SDLK_BACKQUOTE);
    rig.Settle();
    View().log->Clear();
    engine::GameObject& holder = rig.engine.GetScene().CreateObject("Game");
    // The parent matters: the context shows the object's path, which is expected to read
    // Game/Talker.
    rig.engine.GetScene().CreateObject("Talker", &holder).AddComponent<Chatty>();
    // One frame runs the component's Update and writes the line; the second makes sure that the
    // console has taken it in, whichever of the two is updated first.
    rig.Step(2);
    ASSERT_EQ(View().log->ShownCount(), 1u);
    ASSERT_EQ(View().log->Shown(0).LogString(), "chatty failed");

    engine::RectTransform* rowRt = View().list->RowFor(0);
    ASSERT_NE(rowRt, nullptr);
    auto* row = rowRt->gameObject().GetComponent<devtools::LogMessageRow>();
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->ContextObject().activeSelf());
    // The closed height is kept as a number because the row is expected to grow when its context
    // opens.
    const float closed = rowRt->sizeDelta().y;
    rig.Click(rowRt->gameObject());
    rig.Step(1);
    // The row is looked up again after the frame, since the list manages its row objects and an
    // earlier pointer need not belong to this line any more.
    row = View().list->RowFor(0)->gameObject().GetComponent<devtools::LogMessageRow>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->ContextObject().activeSelf());
    EXPECT_GT(View().list->RowFor(0)->sizeDelta().y, closed);
    // The context lines have a fixed order: the hook, the routine, then the object's path with the
    // component in brackets.
    EXPECT_EQ(row->ContextLine(0).DisplayedText(), "Hook: Update");
    EXPECT_EQ(row->ContextLine(1).DisplayedText(), "Not in a routine");
    EXPECT_EQ(row->ContextLine(2).DisplayedText(), "Object: Game/Talker (Chatty)");

    rig.Click(View().list->RowFor(0)->gameObject());
    rig.Step(1);
    // The open state belongs to the message, so it is read from the log and needs no row.
    EXPECT_FALSE(View().log->Shown(0).ShowStackTrace());
}

// Lines written on other threads wait until the main thread steps a frame. The expected total is 4
// threads times 250 lines; how the threads' lines interleave is not fixed, so only the count is
// checked.
TEST_F(ConsoleTest, LinesFromOtherThreadsJoinTheListOnTheMainThread) {
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 250; ++i)
                engine::Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    // All writers must have finished before the step, or the frame could take in fewer than 1000
    // lines.
    for (std::thread& w : writers)
        w.join();
    EXPECT_EQ(View().log->ShownCount(), 0u);  // nothing is touched off the main thread
    rig.Step(1);
    EXPECT_EQ(View().log->ShownCount(), 1000u);
}

TEST_F(ConsoleTest, ClearAndListenAreButtonsOnTheWindow) {
    rig.Key(SDLK_BACKQUOTE);
    rig.Settle();
    engine::Log::Info("before");
    rig.Step(1);
    rig.Click(View().clear->gameObject());
    rig.Step(1);
    EXPECT_EQ(View().log->ShownCount(), 0u);

    // Listening changes with the click itself, so it can be checked without a frame.
    rig.Click(View().listen->gameObject());  // off
    EXPECT_FALSE(View().log->Listening());
    // A line written while listening is off is dropped, not kept for later.
    engine::Log::Info("not heard");
    rig.Step(1);
    for (auto& [text, count] : Shown())
        EXPECT_NE(text, "not heard");
    rig.Click(View().listen->gameObject());  // on
    engine::Log::Info("heard");
    rig.Step(1);
    EXPECT_EQ(Shown().back().first, "heard");
}

// Starts a rig on a copy of the settings in which only the toggle key is changed, and expects the
// constructor to throw an error that names both the setting and the bad value.
TEST(DeveloperConsoleSetup, AToggleKeySdlDoesNotKnowIsNamed) {
    testsupport::TempFolder assets;
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(assets.Path()) / "settings");
    fs::copy_file(fs::path(NUMBRAWL_ASSET_DIR) / "settings/theme.json",
                  fs::path(assets.Path()) / "settings/theme.json");
    std::ostringstream read;
    read << std::ifstream(fs::path(NUMBRAWL_ASSET_DIR) / "settings/console.json").rdbuf();
    std::string text = read.str();
    const std::string key = "\"toggleKey\": \"`\"";
    // Stops here if the shipped settings bind another key; replacing at npos would throw an
    // out_of_range error instead of giving a clear failure.
    ASSERT_NE(text.find(key), std::string::npos);
    text.replace(text.find(key), key.size(), "\"toggleKey\": \"NoSuchKey\"");
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the rig reads it.
    std::ofstream(fs::path(assets.Path()) / "settings/console.json") << text;
    try {
        ConsoleRig rig(540, 960, "en", assets.Path());
        ADD_FAILURE() << "the console started with an unknown key";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchKey"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("toggleKey"), std::string::npos) << e.what();
    }
}

}  // namespace
