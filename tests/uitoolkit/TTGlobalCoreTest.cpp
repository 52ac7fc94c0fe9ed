/*
 * Checks the toolkit's free helper functions: the string test, thousands grouping and rectangle
 * insets. It also covers the bundle and documents URL forms with their file paths, localized
 * strings, error descriptions, and the non-retaining containers and user-info object that hold
 * weak references. Tests that touch files run inside a temporary sandbox. Tests that read
 * localized strings reset the loaded table before and after, so no test sees another's.
 */
#include "uitoolkit/network/TTGlobalCore.h"

#include <gtest/gtest.h>

#include "tests/support/TempSandbox.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "uitoolkit/network/TTUserInfo.h"

namespace tt_global_core_test {

TEST(TTGlobalCoreTest, StringWithAnyTextIsANonEmptyString) {
    EXPECT_TRUE(TTIsStringWithAnyText(platform::Value("x")));
    EXPECT_FALSE(TTIsStringWithAnyText(platform::Value("")));
    // Only a non-empty string counts: a number and an empty value are both false.
    EXPECT_FALSE(TTIsStringWithAnyText(platform::Value(12)));
    EXPECT_FALSE(TTIsStringWithAnyText(platform::Value()));
}

TEST(TTGlobalCoreTest, FormatIntegerGroupsThousands) {
    struct Case {
        int number;
        const char* text;
    } cases[] = {{1234567, "1,234,567"}, {0, "0"},          {999, "999"},
                 {1000, "1,000"},        {-1234, "-1,234"}, {-2147483647 - 1, "-2,147,483,648"}};
    for (const Case& c : cases)
        EXPECT_EQ(TTFormatInteger(c.number), c.text);
}

TEST(TTGlobalCoreTest, RectangleArithmetic) {
    platform::Rect r = platform::makeRect(0, 0, 100, 50);
    // With top 5, left 10, bottom 15 and right 20: x = 10, y = 5, width 100 - 10 - 20 = 70 and
    // height 50 - 5 - 15 = 30.
    EXPECT_EQ(TTRectInset(r, platform::EdgeInsets{5, 10, 15, 20}), platform::makeRect(10, 5, 70, 30));
    // Contracting keeps the origin and takes 10 off the width and 5 off the height.
    EXPECT_EQ(TTRectContract(platform::makeRect(1, 2, 100, 50), 10, 5), platform::makeRect(1, 2, 90, 45));
}

TEST(TTGlobalCoreTest, LocalURLFormsAndTheirFolders) {
    fixtures::TempSandbox sandbox;
    EXPECT_TRUE(TTIsBundleURL("bundle://a.png"));
    EXPECT_FALSE(TTIsBundleURL("http://bundle://"));
    EXPECT_TRUE(TTIsDocumentsURL("documents://a.png"));
    EXPECT_FALSE(TTIsDocumentsURL("document://a.png"));
    EXPECT_EQ(TTPathForDocumentsResource("a/b.png"), platform::Sandbox::documents() + "/a/b.png");
    EXPECT_EQ(TTPathForBundleResource("x.png"), platform::Bundle::main()->resourcePath() + "/x.png");
}

TEST(TTGlobalCoreTest, LocalizedStringsComeFromTheToolkitBundleOrAreTheKey) {
    fixtures::TempSandbox sandbox;
    TTResetLocalizedStrings();
    // With no strings file, the key comes back unchanged.
    EXPECT_EQ(TTLocalizedString("Error", ""), "Error");
    platform::Value strings(platform::Value::Dictionary{{"Error", "Fehler"}});
    platform::Bytes plist = platform::writePropertyList(strings, platform::PropertyListFormat::XML);
    std::string xml(plist.begin(), plist.end());
    sandbox.addBundleFile("Zodov20.bundle/en.lproj/Localizable.strings", xml);
    // The file is written after the first lookup, so the absent table was not kept as an empty
    // one.
    EXPECT_EQ(TTLocalizedString("Error", ""), "Fehler");
    EXPECT_EQ(TTLocalizedString("Missing", ""), "Missing");
    TTResetLocalizedStrings();
}

TEST(TTGlobalCoreTest, ErrorDescriptions) {
    fixtures::TempSandbox sandbox;
    TTResetLocalizedStrings();
    struct Case {
        const char* domain;
        int code;
        const char* text;
    } cases[] = {
        {platform::kURLErrorDomain, platform::kURLErrorTimedOut, "Connection Timed Out"},
        {platform::kURLErrorDomain, platform::kURLErrorNotConnectedToInternet, "No Internet Connection"},
        {platform::kURLErrorDomain, -1003, "Connection Error"},
        {"NSCocoaErrorDomain", platform::kURLErrorTimedOut, "Error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTDescriptionForError(platform::Error::make(c.domain, c.code, "x").get()), c.text);
    EXPECT_EQ(TTDescriptionForError(nullptr), "Error");
    TTResetLocalizedStrings();
}

TEST(TTGlobalCoreTest, NonRetainingContainersLetTheirElementsGo) {
    auto array = TTCreateNonRetainingArray<platform::Object>();
    auto dictionary = TTCreateNonRetainingDictionary<platform::Object>();
    {
        platform::Ref<platform::Object> element = platform::make<platform::Object>();
        array.push_back(element.get());
        dictionary["k"] = element.get();
        // Neither container raised the count above the one reference held in this scope.
        EXPECT_EQ(element->retainCount(), 1u);
        EXPECT_EQ(array[0].get(), element.get());
    }
    // Once the only strong reference is gone, both entries read null.
    EXPECT_EQ(array[0].get(), nullptr);
    EXPECT_EQ(dictionary["k"].get(), nullptr);
}

TEST(TTGlobalCoreTest, UserInfoKeepsItsStrongReferenceOnly) {
    platform::Ref<platform::Object> strong = platform::make<platform::Object>();
    platform::Ref<TTUserInfo> info;
    {
        platform::Ref<platform::Object> weak = platform::make<platform::Object>();
        info = TTUserInfo::topic("feed", strong.get(), weak.get());
        EXPECT_EQ(info->weakRef(), weak.get());
    }
    EXPECT_EQ(info->topic(), "feed");
    EXPECT_EQ(info->strongRef(), strong.get());
    // The info holds strong as its second reference, while the weak one was cleared when its
    // object went away.
    EXPECT_EQ(strong->retainCount(), 2u);
    EXPECT_EQ(info->weakRef(), nullptr);
    EXPECT_EQ(TTUserInfo::topic("t")->strongRef(), nullptr);
    // Each factory leaves unset what it was not given.
    EXPECT_EQ(TTUserInfo::weakRef(strong.get())->topic(), "");
}

} // namespace tt_global_core_test
