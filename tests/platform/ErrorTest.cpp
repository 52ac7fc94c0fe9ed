/*
 * Checks that an Error keeps its domain, code, message and user info and describes itself as Error
 * Domain=... Code=... "message". It also checks that urlError fills in the URL error domain, code
 * and message and leaves the user info null.
 */
#include "platform/net/Error.h"

#include <gtest/gtest.h>

namespace error_test {

using namespace platform;

TEST(ErrorTest, CarriesUserInformationAndDescribesItself) {
    Ref<Error> e =
        Error::make("api.site.test", 102, "Invalid parameter", Value::Dictionary{{"request_args", "x"}});
    EXPECT_EQ(e->description(), "Error Domain=api.site.test Code=102 \"Invalid parameter\"");
    EXPECT_EQ(e->userInfo()["request_args"].asString(), "x");
    Ref<Error> offline = Error::urlError(kURLErrorNotConnectedToInternet);
    EXPECT_EQ(offline->description(),
              "Error Domain=URLErrorDomain Code=-1009 \"The Internet connection appears to be offline.\"");
    EXPECT_TRUE(offline->userInfo().isNull());
}

} // namespace error_test
