/*
 * Checks LocaleHelper's static language state. It covers the automatic setting (2), the names and
 * codes it maps each language to, and how a preferred language is chosen from the "AppleLanguages"
 * list in user defaults. The static state is reset before and after each test, so settings do not
 * carry over.
 */
#include "QuibExtensions/ClassesFreeSourceCode/LocaleHelper.h"

#include <gtest/gtest.h>

#include "platform/foundation/UserDefaults.h"
#include "tests/support/TempSandbox.h"

namespace locale_helper_test {

using namespace platform;

class LocaleHelperTest : public ::testing::Test {
protected:
    void SetUp() override { LocaleHelper::reset(); }
    void TearDown() override { LocaleHelper::reset(); }
    void prefer(std::vector<std::string> codes) {
        Value list = Value::array();
        for (auto& c : codes)
            list.append(c);
        // Writes the ordered list of preferred language codes where getPreferredLanguage reads it.
        UserDefaults::standardUserDefaults()->setObject(list, "AppleLanguages");
    }
    // The sandbox is held for the whole test while user defaults are written.
    fixtures::TempSandbox sandbox;
};

TEST_F(LocaleHelperTest, NamesAndCodesForEachLanguage) {
    struct Case {
        int language;
        const char *table, *code;
    };
    // Language 2 is the automatic setting that the helper starts with. Here it resolves to the
    // English table and the "en" code.
    const Case cases[] = {{0, "English", "en"}, {1, "German", "de"}, {2, "English", "en"}};
    EXPECT_EQ(LocaleHelper::getCurrentLanguage(), 2) << "automatic at start";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LocaleHelper::setLanguage(c.language);
        EXPECT_EQ(LocaleHelper::getCurrentLanguage(), c.language);
        EXPECT_EQ(LocaleHelper::getLanguageTable(), c.table);
        EXPECT_EQ(LocaleHelper::getCurrentLanguageString(), c.code);
    }
}

TEST_F(LocaleHelperTest, PreferredLanguage) {
    struct Case {
        std::vector<std::string> preferred;
        int expected;
    };
    // The first known code in order wins. "fr" is skipped, so "de" gives 1. An unknown-only list
    // or an empty list falls back to 0, and "en" before "de" gives 0.
    const Case cases[] = {
        {{"fr", "de", "en"}, 1},
        {{"fr"}, 0},
        {{"en", "de"}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        prefer(c.preferred);
        EXPECT_EQ(LocaleHelper::getPreferredLanguage(), c.expected);
    }
    prefer({"de"});
    // Once a language has been chosen explicitly, it overrides the preferred list, so German being
    // preferred no longer matters.
    LocaleHelper::setLanguage(0); // a chosen language wins
    EXPECT_EQ(LocaleHelper::getPreferredLanguage(), 0);
}

} // namespace locale_helper_test
