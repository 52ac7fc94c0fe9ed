/*
 * Tests ZFont objects built from platform font faces. It covers scaled and rounded metrics, cap
 * and x heights from the OS/2 table or from glyph boxes, the object returned by fontWithSize, and
 * assertion messages for bad input. It also covers construction from a system font and reading
 * names from the font's 'name' table, including what is logged when that table is unusable.
 * Expected numbers are worked from the font units given in the test comments.
 */
#include "external/zfont/ZFont.h"

#include <gtest/gtest.h>

#include "FontFiles.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"

namespace z_font_test {

using platform::Ref;

Ref<platform::FontFace> dejaVu() {
    auto font = platform::FontFace::faceWithFile(fontfiles::kDejaVuSans);
    EXPECT_TRUE(font);
    return font;
}

TEST(ZFontTest, RatioAndRoundedMetricsAt16Points) {
    // DejaVu Sans: 2048 units per em, ascent 1901, descent -483, no heights in its OS/2 table, so the 'H'
    // (top 1493) and 'x' (top 1120) glyph boxes give them.
    auto font = ZFont::fontWithCGFont(dejaVu().get(), 16);
    ASSERT_TRUE(font);
    // 16 points over 2048 units per em gives 0.0078125 points per unit.
    EXPECT_EQ(font->ratio(), 0.0078125f);
    EXPECT_EQ(font->pointSize(), 16.0f);
    // 1901 × 0.0078125 = 14.85, and the ascender rounds up.
    EXPECT_EQ(font->ascender(), 15.0f);  // ceil(14.85)
    // -483 × 0.0078125 = -3.77, and the descender rounds down, away from zero.
    EXPECT_EQ(font->descender(), -4.0f); // floor(-3.77)
    // 19 matches the rounded ascender 15 minus the rounded descender -4.
    EXPECT_EQ(font->leading(), 19.0f);
    // 1493 × 0.0078125 = 11.66 from the 'H' box.
    EXPECT_EQ(font->capHeight(), 12.0f); // ceil(11.66)
    // 1120 × 0.0078125 = 8.75 from the 'x' box.
    EXPECT_EQ(font->xHeight(), 9.0f);    // ceil(8.75)
}

TEST(ZFontTest, HeightsComeFromTheOS2TableWhenItHasThem) {
    // Liberation Sans has an OS/2 table of version 3; change its heights so they differ from the glyphs.
    auto data = fontfiles::read(fontfiles::kLiberationSans);
    size_t os2 = fontfiles::tableOffset(data, "OS/2");
    ASSERT_NE(os2, 0u);
    // In OS/2 tables of version 2 and later, byte 86 holds sxHeight and byte 88 holds sCapHeight.
    fontfiles::put16(data, os2 + 86, 1024); // sxHeight
    fontfiles::put16(data, os2 + 88, 1536); // sCapHeight
    auto cg = platform::FontFace::faceWithData(std::move(data), "patched");
    ASSERT_TRUE(cg);
    auto font = ZFont::fontWithCGFont(cg.get(), 16);
    // At 2048 units per em and 16 points, 1024 units give 8 and 1536 give 12. These come from the
    // patched table, not from the glyphs.
    EXPECT_EQ(font->xHeight(), 8.0f);
    EXPECT_EQ(font->capHeight(), 12.0f);
}

TEST(ZFontTest, FontWithSizeAnswersTheSameObjectForTheSameSize) {
    auto font = ZFont::fontWithCGFont(dejaVu().get(), 16);
    // Asking for the current size gives back the same object rather than a copy.
    EXPECT_EQ(font->fontWithSize(16).get(), font.get());
    auto bigger = font->fontWithSize(32);
    EXPECT_NE(bigger.get(), font.get());
    EXPECT_EQ(bigger->cgFont(), font->cgFont());
    EXPECT_EQ(bigger->pointSize(), 32.0f);
    EXPECT_FALSE(bigger->isEqual(font.get()));
    // Equality needs the same face object and the same size.
    EXPECT_TRUE(font->isEqual(ZFont::fontWithCGFont(font->cgFont(), 16).get()));
    // A second load of the same file gives another face object, so the two fonts are not equal.
    EXPECT_FALSE(font->isEqual(ZFont::fontWithCGFont(dejaVu().get(), 16).get())); // another platform font
}

TEST(ZFontTest, ProgrammingErrorsAreAssertions) {
    // Keeps the assertion reports out of the test output while they are provoked.
    platform::LogCapture quiet;
    auto font = ZFont::fontWithCGFont(dejaVu().get(), 16);
    for (float bad : {0.0f, -1.0f}) {
        try {
            font->fontWithSize(bad);
            ADD_FAILURE() << "no assertion for " << bad;
        } catch (const platform::AssertionFailure& e) {
            EXPECT_EQ(e.message(), "Invalid parameter not satisfying: fontSize > 0.0");
            EXPECT_EQ(e.unit(), "external/zfont/ZFont");
        }
    }
    auto plain = platform::make<ZFont>();
    try {
        plain->init();
        ADD_FAILURE() << "plain init accepted";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "-init is not valid for ZFont");
    }
    // A null face gives a null font rather than an assertion.
    EXPECT_FALSE(ZFont::fontWithCGFont(nullptr, 12));
}

TEST(ZFontTest, FromASystemFont) {
    Ref<platform::Font> system = platform::Font::systemFontWithName("Helvetica", 13);
    ASSERT_TRUE(system);
    auto font = ZFont::fontWithUIFont(system.get());
    EXPECT_EQ(font->cgFont(), system->face());
    EXPECT_EQ(font->pointSize(), 13.0f);
    // textFont wraps the same face the system font had.
    EXPECT_EQ(font->textFont()->face(), system->face());
    platform::LogCapture quiet;
    try {
        ZFont::fontWithUIFont(nullptr);
        ADD_FAILURE() << "no assertion";
    } catch (const platform::AssertionFailure& e) {
        EXPECT_EQ(e.message(), "Invalid parameter not satisfying: uiFont != nil");
    }
}

TEST(ZFontTest, NamesFromTheNameTable) {
    // DejaVu's first records are on the Mac platform in Mac Roman.
    auto font = ZFont::fontWithCGFont(dejaVu().get(), 12);
    EXPECT_EQ(font->familyName(), "DejaVu Sans");
    EXPECT_EQ(font->fontName(), "DejaVu Sans");
    EXPECT_EQ(font->postScriptName(), "DejaVuSans");
}

// Each case damages a fresh copy of DejaVu. The test expects the names to come back empty and the
// log to name both the fault and the face's file name.
TEST(ZFontTest, AFontWithoutAUsableNameTableHasNoNames) {
    struct Case {
        const char* what;
        void (*mangle)(std::vector<uint8_t>&);
        const char* logged;
    };
    const Case cases[] = {
        {"no table",
         [](std::vector<uint8_t>& d) { std::memcpy(&d[fontfiles::directoryEntry(d, "name")], "nome", 4); },
         "no 'name' table in font"},
        {"bad version",
         [](std::vector<uint8_t>& d) { fontfiles::put16(d, fontfiles::tableOffset(d, "name"), 1); },
         "has bad version number"},
        {"record count beyond the table",
         [](std::vector<uint8_t>& d) { fontfiles::put16(d, fontfiles::tableOffset(d, "name") + 2, 0xFFFF); },
         "is malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = fontfiles::read(fontfiles::kDejaVuSans);
        c.mangle(data);
        auto cg = platform::FontFace::faceWithData(std::move(data), "mangled.ttf");
        ASSERT_TRUE(cg);
        auto font = ZFont::fontWithCGFont(cg.get(), 12);
        // The capture starts after the font is made, yet the test expects the failure to be
        // logged. This only holds if the names are read when fontName and familyName are asked
        // for.
        platform::LogCapture log;
        EXPECT_EQ(font->fontName(), "");
        EXPECT_EQ(font->familyName(), "");
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_TRUE(log.contains("mangled.ttf"));
    }
}

} // namespace z_font_test
