/*
 * Checks how OAToken reads a token answer body, and its round trip through user defaults under
 * keys built from the app and service names.
 */
#include "social/OAToken.h"

#include <gtest/gtest.h>

#include "platform/foundation/UserDefaults.h"

namespace oa_token_test {

TEST(OATokenTest, ReadsTheAnswerBody) {
    struct Case {
        const char* body;
        const char *key, *secret, *pin;
    } cases[] = {
        {"oauth_token=k1&oauth_token_secret=s1&user_id=5", "k1", "s1", ""},
        {"oauth_token_secret=s&oauth_token=k&oauth_verifier=123=9", "k", "s", "123"},
        {"oauth_token&oauth_token_secret=", "", "", ""},
        {"OAUTH_TOKEN=x&screen_name=bob", "", "", ""},
        {"", "", "", ""},
    };
    // Only the exact lowercase field names count, and unknown fields are ignored. A name with no
    // '=' or an empty value leaves that field empty. The verifier keeps only the text up to the
    // next '=', so "123=9" gives "123".
    for (const auto& c : cases) {
        auto token = platform::make<OAToken>();
        token->initWithHTTPResponseBody(c.body);
        EXPECT_EQ(token->key(), c.key) << c.body;
        EXPECT_EQ(token->secret(), c.secret) << c.body;
        EXPECT_EQ(token->pin(), c.pin) << c.body;
    }
}

TEST(OATokenTest, UserDefaultsRoundTripAndAMissingHalfLoadsNothing) {
    auto token = platform::make<OAToken>();
    token->initWithKey("key", "secret");
    // A return of 0 is expected on success. The key is saved as OAUTH_<app>_<service>_KEY, with
    // the secret beside it under _SECRET.
    EXPECT_EQ(token->storeInUserDefaultsWithServiceProviderName("twitter", "app"), 0);
    auto defaults = platform::UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->objectForKey("OAUTH_app_twitter_KEY").asString(), "key");
    auto loaded = OAToken::initWithUserDefaultsUsingServiceProviderName("twitter", "app");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->key(), "key");
    EXPECT_EQ(loaded->secret(), "secret");
    defaults->removeObjectForKey("OAUTH_app_twitter_SECRET");
    // Loading needs both halves: with the secret gone, null comes back.
    EXPECT_FALSE(OAToken::initWithUserDefaultsUsingServiceProviderName("twitter", "app"));
    // The stored key is removed and flushed, so later tests start with no saved token.
    defaults->removeObjectForKey("OAUTH_app_twitter_KEY");
    defaults->synchronize();
}

} // namespace oa_token_test
