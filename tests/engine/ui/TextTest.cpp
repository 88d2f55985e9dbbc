/*
 * Checks how a label turns a term or markup into shown text, breaks it into lines, caches that
 * layout and draws it. Most tests place one label on the canvas, change it, call UpdateLayout and
 * read the lines back. The fixture's measurer gives fixed character widths, so the expected breaks
 * and positions can be worked out by hand. Tests of break positions and markup parsing call those
 * functions directly and need no canvas. Term sources are locals of a test, so each test that sets
 * one takes it off the UI root before it ends.
 */
#include <gtest/gtest.h>

#include <set>

#include "UiTestSupport.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

using testing::MemoryTerms;
using testing::UiFixture;

class TextFixture : public ::testing::Test, public UiFixture {
  public:
    // The box is centred on the canvas, so a width of 200 spans x 440 to 640. The scene owns the
    // label.
    Text& Label(Vector2 size, float fontSize = 40) {
        RectTransform& rt = RectTransform::Create(engine.GetScene(), "Label", canvasRect);
        rt.Place({0.5f, 0.5f}, size);
        Text& t = rt.gameObject().AddComponent<Text>();
        t.SetFontSize(fontSize);
        return t;
    }
    // A line holds one run per style, so its runs are joined to get the whole line. The tests call
    // UpdateLayout first, so that the lines match the latest text.
    std::vector<std::string> LineTexts(const Text& t) {
        std::vector<std::string> out;
        for (const auto& line : t.Layout().Lines()) {
            std::string s;
            for (const auto& run : line.runs)
                s += run.data.text;
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(TextFixture, TermFollowsTheLanguageAndPlaceholdersAreReplaced) {
    MemoryTerms terms;
    terms.tables["en"]["score"] = "Score {0} in <time>";
    terms.tables["fr"]["score"] = "Score {0} en <time>";
    Text& t = Label({600, 100});
    t.SetTerm("score");
    t.SetArguments({"1,234"});
    t.SetReplacement("<time>", "5 s");
    EXPECT_EQ(t.DisplayedText(), "score");  // no term source: the term itself
    ui.SetTermSource(&terms);
    // Arguments fill the numbered slots and replacements swap a literal piece of the text. Both
    // were set before there was a source, and still apply once one arrives.
    EXPECT_EQ(t.DisplayedText(), "Score 1,234 in 5 s");
    t.UpdateLayout();
    EXPECT_EQ(LineTexts(t).at(0), "Score 1,234 in 5 s");
    // Nothing is set on the label here: the language switch alone must make the next layout read
    // the term again, with the same argument and replacement.
    terms.Switch("fr");
    t.UpdateLayout();
    EXPECT_EQ(LineTexts(t).at(0), "Score 1,234 en 5 s");
    // Another source with the same language code: the label still re-reads its term.
    MemoryTerms other;
    other.language = "fr";
    other.tables["fr"]["score"] = "Points {0}";
    ui.SetTermSource(&other);
    t.UpdateLayout();
    EXPECT_EQ(LineTexts(t).at(0), "Points 1,234");
    // Plain text takes over from the term, so a later language switch has nothing to look up.
    t.SetText("raw");
    EXPECT_EQ(t.term(), "");
    EXPECT_EQ(t.DisplayedText(), "raw");
    // Both sources are locals and are destroyed before the fixture's UI root, which must not be
    // left pointing at one.
    ui.SetTermSource(nullptr);
}

TEST_F(TextFixture, WrapsAtSpacesAndReportsPreferredSizes) {
    // Fixed measurer: 40 px font = 20 px a character; 200 px fits 10 characters.
    Text& t = Label({200, 100});
    t.SetText("alpha beta gamma delta");
    t.UpdateLayout();
    // "alpha beta" is 10 characters, exactly 200 px, so a line may be filled to its edge. "gamma
    // delta" is 11 characters, 220 px, and splits. The space at a break belongs to neither line.
    EXPECT_EQ(LineTexts(t), (std::vector<std::string>{"alpha beta", "gamma", "delta"}));
    EXPECT_FLOAT_EQ(t.Layout().LineHeight(), 50.0f);
    Frame();
    // The preferred width is that of the text on one line, 440 px, though the box is 200 wide. The
    // preferred height counts the three wrapped lines of 50.
    EXPECT_FLOAT_EQ(t.preferredWidth(), 22 * 20.0f);
    EXPECT_FLOAT_EQ(t.preferredHeight(), 150.0f);
    t.SetWrap(false);
    t.UpdateLayout();
    EXPECT_EQ(t.Layout().Lines().size(), 1u);
}

TEST_F(TextFixture, LongWordBreaksBetweenCharactersAndNewlinesAlwaysBreak) {
    Text& t = Label({100, 100});  // five characters a line
    t.SetText("abcdefghijkl\nxy");
    t.UpdateLayout();
    // The 12 letters split 5, 5 and 2. "kl" leaves room for three more, but the newline still ends
    // its line.
    EXPECT_EQ(LineTexts(t), (std::vector<std::string>{"abcde", "fghij", "kl", "xy"}));
}

TEST_F(TextFixture, LayoutIsCachedUntilSomethingChanges) {
    Text& t = Label({400, 100});
    t.SetText("cached text");
    t.UpdateLayout();
    // The measurer counts its width calls, so an equal count proves that nothing was measured
    // again. A colour does not affect widths and must keep the cached layout; a new text must not.
    int calls = measurer.calls;
    t.UpdateLayout();
    t.SetColor(Color(1, 0, 0, 1));
    t.UpdateLayout();
    EXPECT_EQ(measurer.calls, calls);
    t.SetText("changed text");
    t.UpdateLayout();
    EXPECT_GT(measurer.calls, calls);
}

TEST(ThaiLineBreaking, BreaksBetweenWordsNotInsideThem) {
    // "ภาษาไทย" (Thai language) "ง่าย" (easy) "นิดเดียว" (very): no spaces between words.
    const std::string thai = "ภาษาไทยง่ายนิดเดียว";
    auto breaks = TextLayout::BreakOpportunities(thai, "th");
    std::set<size_t> set(breaks.begin(), breaks.end());
    // Breaks are byte offsets into the UTF-8 text and a Thai character takes three bytes, so these
    // are 12, 21 and 33.
    const size_t afterPhasa = std::string("ภาษา").size();
    const size_t afterThai = std::string("ภาษาไทย").size();
    const size_t afterNgai = std::string("ภาษาไทยง่าย").size();
    EXPECT_TRUE(set.count(afterPhasa));
    EXPECT_TRUE(set.count(afterThai));
    EXPECT_TRUE(set.count(afterNgai));
    // Never inside a word: after "ภา", or between the consonant and its tone mark in "ง่าย".
    EXPECT_FALSE(set.count(std::string("ภา").size()));
    EXPECT_FALSE(set.count(std::string("ภาษาไทยง").size()));
    EXPECT_LT(breaks.size(), 8u);  // far fewer than the 19 characters
}

TEST_F(TextFixture, ThaiTextWrapsAtWordBoundaries) {
    ui.SetTermSource(nullptr);
    MemoryTerms terms;
    // The source has no terms; it is here for its language code, which selects Thai line breaking.
    terms.language = "th";
    ui.SetTermSource(&terms);
    const std::string thai = "ภาษาไทยง่ายนิดเดียว";
    auto breaks = TextLayout::BreakOpportunities(thai, "th");
    std::set<size_t> allowed(breaks.begin(), breaks.end());
    Text& t = Label({180, 400});  // 9 code points a line at 20 px each
    t.SetText(thai);
    t.UpdateLayout();
    const auto& lines = t.Layout().Lines();
    // The 19 code points need 380 px, so the text must wrap for the loop to check a line start
    // other than 0.
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_TRUE(allowed.count(line.start))
            << "line starts inside a word at byte " << line.start;
        EXPECT_LE(line.width, 180.0f + 1e-3);
    }
    ui.SetTermSource(nullptr);
}

TEST_F(TextFixture, ThaiWordsBeforeALineEndShareTheirLine) {
    // The dictionary's breaks inside a paragraph are break chances, not the paragraph's end.
    ui.SetTermSource(nullptr);
    MemoryTerms terms;
    terms.language = "th";
    ui.SetTermSource(&terms);
    Text& t = Label({1000, 400});
    t.SetText("ภาษาไทยง่ายนิดเดียว\nภาษาไทย");
    t.UpdateLayout();
    // The first paragraph is 380 px of the 1000 available, so the newline is the one place where a
    // line may end.
    EXPECT_EQ(LineTexts(t), (std::vector<std::string>{"ภาษาไทยง่ายนิดเดียว", "ภาษาไทย"}));
    ui.SetTermSource(nullptr);
}

TEST(CjkLineBreaking, BreaksBetweenCharacters) {
    auto breaks = TextLayout::BreakOpportunities("你好世界", "zh-CN");
    // Four characters of three bytes give offsets 0, 3, 6, 9 and 12: both ends of the text count
    // as breaks.
    EXPECT_EQ(breaks.size(), 5u);
}

TEST(RichTextMarkup, ParsesUnderlineColourBoldAndLinks) {
    RichText r = RichText::Parse(
        "I accept the <u><link=\"terms\">Terms</link></u> and <color=#FF8000>x</color><b>!</b>");
    EXPECT_EQ(r.plain, "I accept the Terms and x!");
    ASSERT_EQ(r.links.size(), 1u);
    EXPECT_EQ(r.links[0], "terms");
    bool sawLink = false, sawColour = false, sawBold = false;
    for (const TextSpan& s : r.spans) {
        // Span offsets refer to the plain text with the tags removed, and the end is exclusive:
        // "Terms" is 13 to 18. The link field is an index into the list of links.
        std::string piece = r.plain.substr(s.start, s.end - s.start);
        if (piece == "Terms") {
            sawLink = s.link == 0 && s.underline;
        }
        if (piece == "x")
            sawColour = s.hasColor && s.color == Color(1, 128.0f / 255.0f, 0, 1);
        if (piece == "!")
            sawBold = s.bold;
    }
    EXPECT_TRUE(sawLink);
    EXPECT_TRUE(sawColour);
    EXPECT_TRUE(sawBold);
}

TEST(RichTextMarkup, UnknownOrBrokenTagsStayVisible) {
    // An unknown tag, a colour that does not parse and a lone "<" are all kept as typed, so a
    // player's text loses nothing.
    EXPECT_EQ(RichText::Parse("a <i>b</i> <color=nope>c 1 < 2").plain,
              "a <i>b</i> <color=nope>c 1 < 2");
    EXPECT_EQ(RichText::Parse("</u>x").plain, "</u>x");
}

TEST_F(TextFixture, LinkRegionsAreHitTested) {
    Text& t = Label({1000, 100});
    t.SetAlignment(TextAnchor::MiddleLeft);
    t.SetRichText(true);
    t.SetText("Read the <link=terms>terms</link> or <link=\"privacy\">privacy</link>");
    t.UpdateLayout();
    // The label spans x 40..1040; 20 px a character.
    EXPECT_EQ(t.FindLinkAt({40 + 9 * 20 + 50, 960}), "terms");
    // Tags take no room: 18 visible characters come before "privacy", so it spans x 400 to 540 and
    // the point is at 430.
    EXPECT_EQ(t.FindLinkAt({40 + 18 * 20 + 30, 960}), "privacy");
    EXPECT_EQ(t.FindLinkAt({40 + 20, 960}), "");
    EXPECT_EQ(t.FindLinkAt({40 + 9 * 20 + 50, 1200}), "");  // above the line
}

TEST_F(TextFixture, DrawsOneRunPerStyleAndAnUnderline) {
    Text& t = Label({1000, 100});
    t.SetRichText(true);
    t.SetText("plain <u>under</u> <color=#00FF00>green</color>");
    DrawList list;
    // There is no UpdateLayout call here, so building the draw list has to lay the label out
    // itself.
    ui.BuildDrawList(list);
    int texts = 0, meshes = 0;
    for (const DrawCommand& c : list.Commands()) {
        if (c.kind == DrawCommand::Kind::Text) {
            ++texts;
            if (c.text->text == "green") {
                EXPECT_EQ(c.color, Color(0, 1, 0, 1));
            }
        } else {
            ++meshes;
        }
    }
    EXPECT_EQ(texts, 4);  // "plain ", "under", " ", "green"
    EXPECT_EQ(meshes, 1);
}

TEST_F(TextFixture, AutoShrinkFitsTheRectangle) {
    Text& t = Label({200, 50});
    // One line of 40 px is 50 high and fits the box, so with wrapping off the width alone forces
    // the shrink. Twenty characters are 10 times the font size wide, so about 20 px fits.
    t.SetWrap(false);
    t.SetAutoShrink(10);
    t.SetText("twenty characters!!!");  // 20 characters: 40 px font needs 400 px
    t.UpdateLayout();
    EXPECT_LE(t.Layout().Width(), 200.5f);
    EXPECT_GE(t.LaidOutFontSize(), 10.0f);
    EXPECT_LT(t.LaidOutFontSize(), 40.0f);
}

}  // namespace
}  // namespace engine
