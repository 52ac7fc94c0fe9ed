/*
 * Checks that the store search address percent-escapes a term byte by byte in UTF-8, with an empty
 * term left empty, and that the developer address follows the web host given to setWebHost.
 */
#include "QuibExtensions/ClassesFreeSourceCode/AppStoreHelper.h"

#include <gtest/gtest.h>

namespace app_store_helper_test {

class AppStoreHelperTest : public ::testing::Test {
protected:
    // Hosts are class-wide, so they are reset after each test to keep a changed web host out of
    // later tests.
    void TearDown() override { AppStoreHelper::resetHosts(); }
};

TEST_F(AppStoreHelperTest, Addresses) {
    struct Case {
        std::string term, escaped;
    };
    const Case cases[] = {
        {"a b&c", "a%20b%26c"},
        {"Park Dash", "Park%20Dash"},
        {"Über=1?#", "%C3%9Cber%3D1%3F%23"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppStoreHelper::getAppStoreURLforSearchTerm(c.term),
                  "https://search.store.invalid/WebObjects/MZSearch.woa/wa/search?"
                  "WOURLEncoding=ISO8859_1&lang=1&output=lm&country=US&term=" +
                      c.escaped + "&media=software");
    EXPECT_EQ(AppStoreHelper::getAppDeveloperiTunesURL("id284417353"),
              "https://store.invalid/us/artist/id284417353");
    AppStoreHelper::setWebHost("http://127.0.0.1:8080");
    EXPECT_EQ(AppStoreHelper::getAppDeveloperiTunesURL("id1"), "http://127.0.0.1:8080/us/artist/id1");
}

} // namespace app_store_helper_test
