/*
 * Checks the font library against real font files: which face it picks for a language and style,
 * which characters fall back to other faces, how many faces it opens, and whether measured widths
 * agree with rendered surfaces. Both fixtures bring SDL up before they build a library, and each
 * test has its own, so counts of open faces do not carry over. One suite runs once per language
 * sample. The last test works higher up, through a gallery rig and a Text component, to check
 * where Thai lines break.
 */
#include <gtest/gtest.h>

#include <set>

#include "SdlTestSupport.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

class Fonts : public ::testing::Test {
  protected:
    // Declared before the library on purpose: members are built in order and destroyed in reverse,
    // so SDL is up for the library's whole life.
    SdlSystem sdl{testing::Headless()};
    FontLibrary fonts{FontSettings{}};
};

class SampleCoverage : public ::testing::TestWithParam<gallery::LanguageSample> {
  protected:
    SdlSystem sdl{testing::Headless()};
    FontLibrary fonts{FontSettings{}};
};

TEST_P(SampleCoverage, TheChosenFaceHasEveryGlyphOfTheSample) {
    const gallery::LanguageSample& s = GetParam();
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
        FontSpec spec{face, s.code, 32};
        // Stops at a face that cannot be used and prints its path; the checks below would only
        // repeat that failure.
        ASSERT_TRUE(fonts.Available(spec)) << fonts.PrimaryFace(spec).first;
        auto missing = fonts.MissingInPrimaryFace(spec, s.sentence);
        // The code point is printed in hex: a missing é reads "U+e9".
        EXPECT_TRUE(missing.empty())
            << s.code << " lacks U+" << std::hex << (missing.empty() ? 0 : missing[0]);
        EXPECT_TRUE(fonts.MissingInPrimaryFace(spec, s.nativeName).empty()) << s.code;
        EXPECT_GT(fonts.MeasureWidth(spec, s.sentence), 100.0f) << s.code;
    }
}

INSTANTIATE_TEST_SUITE_P(TwelveLanguages, SampleCoverage,
                         ::testing::ValuesIn(gallery::LanguageSamples()), [](const auto& param) {
                             std::string name = param.param.code;
                             // Test names may hold only letters, digits and underscores, so
                             // "zh-CN" becomes "zh_CN". They must also stay unique after the
                             // change.
                             for (char& c : name) {
                                 if (c == '-')
                                     c = '_';
                             }
                             return name;
                         });

TEST_F(Fonts, EachLanguageGetsItsOwnFace) {
    struct Case {
        const char* language;
        const char* file;
        int index;
    };
    // The four CJK languages share one collection file and differ only in the index inside it, so
    // the path alone would not tell Japanese from Korean. "de-DE" shows that a code with a region
    // still leads to the Latin face.
    const Case cases[] = {
        {"ja", "NotoSansCJK-Regular.ttc", 0},    {"ko", "NotoSansCJK-Regular.ttc", 1},
        {"zh-CN", "NotoSansCJK-Regular.ttc", 2}, {"zh-TW", "NotoSansCJK-Regular.ttc", 3},
        {"th", "NotoSansThai-Regular.ttf", 0},   {"fr", "NotoSans-Regular.ttf", 0},
        {"ru", "NotoSans-Regular.ttf", 0},       {"de-DE", "NotoSans-Regular.ttf", 0}};
    for (const Case& c : cases) {
        auto [path, index] = fonts.PrimaryFace({FontFace::Regular, c.language, 20});
        EXPECT_NE(path.find(c.file), std::string::npos) << c.language << " got " << path;
        EXPECT_EQ(index, c.index) << c.language;
    }
    // The style wins over the language here: "en" with the Regular style would give the Latin
    // face.
    EXPECT_NE(fonts.PrimaryFace({FontFace::Icons, "en", 20}).first.find("MaterialIcons"),
              std::string::npos);
}

TEST_F(Fonts, CharactersTheFaceLacksComeFromTheFallbackFaces) {
    // The Thai face has no Latin digits; a Thai score line still draws them.
    FontSpec thai{FontFace::Regular, "th", 32};
    const std::string line = "คะแนน 1,234 KAVO";
    // Has to find something missing, or the checks below would pass without a fallback face being
    // used.
    EXPECT_FALSE(fonts.MissingInPrimaryFace(thai, line).empty());
    EXPECT_TRUE(fonts.MissingInAllFaces(thai, line).empty());
    SurfaceHandle s = fonts.Render(thai, line);
    ASSERT_NE(s, nullptr);
    // A surface is a whole number of pixels wide while the measured width is fractional, hence the
    // slack.
    EXPECT_NEAR(static_cast<float>(s->w), fonts.MeasureWidth(thai, line), 2.0f);
    EXPECT_EQ(static_cast<float>(s->h) >= fonts.Metrics(thai).ascent, true);
}

TEST_F(Fonts, FallbackFacesOpenOnlyForCharactersThatNeedThem) {
    // Latin text at several sizes: the Latin face alone, one handle shared by every size.
    for (int size : {18, 32, 48, 32, 18})
        fonts.MeasureWidth({FontFace::Regular, "en", size}, "Score 1,234");
    EXPECT_EQ(fonts.OpenFaces(), 1u);
    // A Chinese name in an English line brings in the CJK face, and nothing else.
    const FontSpec spec{FontFace::Regular, "en", 32};
    const std::string mixed = "Best: 王小明";
    EXPECT_TRUE(fonts.MissingInAllFaces(spec, "王").empty());
    const size_t afterCheck = fonts.OpenFaces();
    EXPECT_EQ(afterCheck, 3u);  // the check opens the whole list: Latin, CJK, Thai
    // `fonts` already stands at three faces, so a mixed line is counted on a fresh library: Latin
    // for "Best: " and CJK for the name make two.
    FontLibrary fresh{FontSettings{}};
    fresh.MeasureWidth(spec, mixed);
    EXPECT_EQ(fresh.OpenFaces(), 2u);
}

TEST_F(Fonts, ASharedFaceMeasuresAndDrawsEachSizeAsItsOwn) {
    // Sizes taken in turns must not leak into each other: the same answers as a library that
    // only ever saw one size.
    const std::string line = "12 + 7 = 19";
    struct Case {
        int size;
        float width = 0;
        FontMetrics metrics;
    };
    std::vector<Case> alone;
    for (int size : {20, 64}) {
        FontLibrary single{FontSettings{}};
        const FontSpec spec{FontFace::Bold, "en", size};
        alone.push_back({size, single.MeasureWidth(spec, line), single.Metrics(spec)});
    }
    // The order is 20, 64, 20, 64. The second round is what measures size 20 straight after size
    // 64.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : alone) {
            const FontSpec spec{FontFace::Bold, "en", c.size};
            // Exact equality is meant: the same face at the same size must give the same number.
            // Only the rendered surface gets a tolerance.
            EXPECT_EQ(fonts.MeasureWidth(spec, line), c.width) << c.size;
            EXPECT_EQ(fonts.Metrics(spec).lineHeight, c.metrics.lineHeight) << c.size;
            SurfaceHandle s = fonts.Render(spec, line);
            ASSERT_NE(s, nullptr);
            EXPECT_NEAR(static_cast<float>(s->w), c.width, 2.0f) << c.size;
        }
    }
    EXPECT_EQ(fonts.OpenFaces(), 1u);
}

TEST_F(Fonts, RenderedRunsMatchTheirMeasuredWidth) {
    for (const auto& sample : gallery::LanguageSamples()) {
        FontSpec spec{FontFace::Regular, sample.code, 30};
        SurfaceHandle s = fonts.Render(spec, sample.sentence);
        ASSERT_NE(s, nullptr) << sample.code;
        EXPECT_NEAR(static_cast<float>(s->w), fonts.MeasureWidth(spec, sample.sentence), 2.0f)
            << sample.code;
    }
}

TEST_F(Fonts, ThaiWrapsAtWordBoundariesWithTheRealFace) {
    testing::GalleryRig rig;  // a canvas whose language we set to Thai
    rig.terms.SetLanguage("th");
    RectTransform& rt =
        RectTransform::Create(rig.engine.GetScene(), "Thai", &rig.handles.canvas->rectTransform());
    rt.Place({0.5f, 0.5f}, {360, 600});
    Text& t = rt.gameObject().AddComponent<Text>();
    t.SetFontSize(40);
    // Relies on the order of LanguageSamples(): entry 11 has to be the Thai one.
    const std::string sentence = gallery::LanguageSamples()[11].sentence;
    t.SetText(sentence);
    t.UpdateLayout();
    // These are byte offsets, as are the line starts they are compared with. The first line is
    // checked too, so its start must be among them.
    auto breaks = TextLayout::BreakOpportunities(sentence, "th");
    std::set<size_t> allowed(breaks.begin(), breaks.end());
    // With a single line nothing has wrapped, and the loop below would prove nothing about breaks.
    ASSERT_GE(t.Layout().Lines().size(), 2u);
    for (const auto& line : t.Layout().Lines()) {
        EXPECT_TRUE(allowed.count(line.start))
            << "line starts inside a word at byte " << line.start;
        EXPECT_LE(line.width, 360.0f + 0.5f);
    }
}

}  // namespace
}  // namespace engine
