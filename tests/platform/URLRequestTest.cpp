/*
 * Checks a new URLRequest's defaults (GET, the given timeout, a 16 MiB response cap) and that
 * header field names match regardless of letter case.
 */
#include "platform/net/URLRequest.h"

#include <gtest/gtest.h>

namespace url_request_test {

using namespace platform;

TEST(URLRequestTest, HeaderFieldsIgnoreLetterCase) {
    Ref<URLRequest> r = URLRequest::make("http://a.invalid/", 10);
    EXPECT_EQ(r->httpMethod(), "GET");
    EXPECT_EQ(r->timeoutInterval(), 10);
    EXPECT_EQ(r->maximumResponseLength(), 16u << 20);
    r->setValue("1", "X-One");
    r->setValue("2", "X-Two");
    // This replaces the X-One entry, and the stored name takes the new spelling.
    r->setValue("uno", "x-one");
    EXPECT_EQ(r->valueForHTTPHeaderField("X-ONE"), "uno");
    EXPECT_EQ(r->allHTTPHeaderFields(), (HTTPHeaders{{"X-Two", "2"}, {"x-one", "uno"}}));
    // An empty value removes the field.
    r->setValue("", "X-Two");
    EXPECT_EQ(r->allHTTPHeaderFields(), (HTTPHeaders{{"x-one", "uno"}}));
    EXPECT_EQ(r->valueForHTTPHeaderField("X-Two"), "");
}

} // namespace url_request_test
