/*
 * Tests a style sheet that builds styles by calling member functions registered under selector
 * names. It caches each built style under the name plus the requested state, drops that cache on a
 * memory warning, and keeps one process-wide sheet. TestSheet counts its calls and records the
 * last state, so a test can tell the cache answering from the builder running. OverridingSheet
 * checks that a registered virtual function reaches a subclass override. The fixture clears the
 * global sheet and the default maker after each test, so every test starts with neither set.
 */
#include "uitoolkit/style/TTStyleSheet.h"

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"

namespace tt_style_sheet_test {

using namespace platform;

class TestSheet : public TTStyleSheet {
public:
    TestSheet() {
        addStyleOperation("badge", &TestSheet::badge);
        // The trailing colon marks an operation that takes a state; its cache key is the name
        // followed by the state, "toolbarButton:1" for state 1, but the bare "toolbarButton:" for
        // state 0.
        addStyleOperation("toolbarButton:", &TestSheet::toolbarButton);
        addStyleOperation("nothing", &TestSheet::nothing);
    }
    virtual Ref<TTStyle> badge() {
        ++calls;
        return make<TTStyle>();
    }
    Ref<TTStyle> toolbarButton(unsigned state) {
        ++calls;
        lastState = state;
        return make<TTStyle>();
    }
    Ref<TTStyle> nothing() {
        ++calls;
        return nullptr;
    }
    int calls = 0;
    // 99 is not a state any test passes, so reading 1 or 0 afterwards shows the operation ran with
    // that state.
    unsigned lastState = 99;
};

class BadgeStyle : public TTStyle {};
class OverridingSheet : public TestSheet {
public:
    // The sheet was given &TestSheet::badge, which is virtual, so its call lands here; this
    // override does not count, which is why calls stays 0.
    Ref<TTStyle> badge() override { return make<BadgeStyle>(); }
};

class TTStyleSheetTest : public ::testing::Test {
protected:
    // Clearing both means the next globalStyleSheet call builds a fresh default instead of
    // returning a sheet an earlier test installed and has since freed.
    void TearDown() override {
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        TTStyleSheet::setDefaultStyleSheetMaker(nullptr);
    }
};

TEST_F(TTStyleSheetTest, LooksUpByNameAndStateAndCaches) {
    auto sheet = make<TestSheet>();
    Ref<TTStyle> badge = sheet->styleWithSelector("badge");
    ASSERT_TRUE(badge);
    // The second lookup must hand back the cached object itself; calls at 1 proves badge ran only
    // once.
    EXPECT_EQ(sheet->styleWithSelector("badge"), badge);
    EXPECT_EQ(sheet->calls, 1);
    EXPECT_EQ(sheet->styles().count("badge"), 1u);

    Ref<TTStyle> highlighted = sheet->styleWithSelector("toolbarButton:", 1);
    ASSERT_TRUE(highlighted);
    EXPECT_EQ(sheet->lastState, 1u);
    EXPECT_EQ(sheet->styles().count("toolbarButton:1"), 1u);
    // State 0 is stored under "toolbarButton:" with no number, which is why a different object
    // comes back than for state 1.
    EXPECT_NE(sheet->styleWithSelector("toolbarButton:", 0), highlighted) << "another state, another style";
    EXPECT_EQ(sheet->lastState, 0u);
    EXPECT_EQ(sheet->styles().count("toolbarButton:"), 1u);
}

TEST_F(TTStyleSheetTest, UnknownNamesAndNullAnswersAreNotCached) {
    auto sheet = make<TestSheet>();
    EXPECT_EQ(sheet->styleWithSelector("unknown"), nullptr);
    // Lookup needs the registered name exactly, and an unknown name never reaches any operation,
    // so calls stays 0.
    EXPECT_EQ(sheet->styleWithSelector("badge:"), nullptr) << "names match exactly";
    EXPECT_EQ(sheet->calls, 0);
    EXPECT_EQ(sheet->styleWithSelector("nothing"), nullptr);
    EXPECT_EQ(sheet->styleWithSelector("nothing"), nullptr);
    // A null answer is not stored, so each of the two lookups runs the operation again.
    EXPECT_EQ(sheet->calls, 2) << "asked again";
    EXPECT_TRUE(sheet->styles().empty());
}

TEST_F(TTStyleSheetTest, AMemoryWarningMakesTheNextLookupBuildAFreshStyle) {
    auto sheet = make<TestSheet>();
    Ref<TTStyle> before = sheet->styleWithSelector("badge");
    // The sheet empties its cache when this notification is posted through the default centre.
    NotificationCenter::defaultCenter().postNotificationName(kApplicationDidReceiveMemoryWarningNotification,
                                                             nullptr);
    EXPECT_TRUE(sheet->styles().empty());
    Ref<TTStyle> after = sheet->styleWithSelector("badge");
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->className(), before->className());
    // A count of 1 means the cache gave up its reference and only `before` still holds the style.
    EXPECT_EQ(before->retainCount(), 1u) << "the handed-out style lives on with its holder only";
}

TEST_F(TTStyleSheetTest, ASubclassOverrideIsFoundUnderTheBaseName) {
    auto sheet = make<OverridingSheet>();
    EXPECT_TRUE(dynamic_cast<BadgeStyle*>(sheet->styleWithSelector("badge").get()));
    EXPECT_EQ(sheet->calls, 0);
}

TEST_F(TTStyleSheetTest, TheGlobalSheetIsMadeOnceAndCanBeReplaced) {
    // With no sheet set, the first call builds the toolkit's default and every later call returns
    // that same pointer.
    TTStyleSheet* first = TTStyleSheet::globalStyleSheet();
    ASSERT_TRUE(dynamic_cast<TTDefaultStyleSheet*>(first)) << "the toolkit's default sheet";
    EXPECT_EQ(TTStyleSheet::globalStyleSheet(), first);

    auto custom = make<TestSheet>();
    TTStyleSheet::setGlobalStyleSheet(custom.get());
    EXPECT_EQ(TTStyleSheet::globalStyleSheet(), custom.get());
    EXPECT_TRUE(TTStyleSheet::globalStyleSheet()->styleWithSelector("badge"));
    TTStyleSheet::setGlobalStyleSheet(custom.get()); // the same sheet again stays
    EXPECT_EQ(TTStyleSheet::globalStyleSheet(), custom.get());

    // Once a maker is installed, clearing the global sheet makes the next globalStyleSheet call
    // build its sheet with the maker.
    TTStyleSheet::setDefaultStyleSheetMaker([] { return Ref<TTStyleSheet>(make<OverridingSheet>()); });
    TTStyleSheet::setGlobalStyleSheet(nullptr);
    EXPECT_TRUE(dynamic_cast<OverridingSheet*>(TTStyleSheet::globalStyleSheet())) << "made by the maker";
}

} // namespace tt_style_sheet_test
