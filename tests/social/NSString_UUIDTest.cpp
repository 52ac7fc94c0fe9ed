/*
 * Checks that two new UUID strings differ and that one has 36 characters with dashes at the usual
 * hyphen positions.
 */
#include "social/NSString_UUID.h"

#include <gtest/gtest.h>

namespace ns_string_uuid_test {

TEST(NSString_UUIDTest, NewUUIDsAreDistinctInTheirTextForm) {
    std::string a = stringWithNewUUID(), b = stringWithNewUUID();
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 36u);
    for (std::size_t dash : {8u, 13u, 18u, 23u})
        EXPECT_EQ(a[dash], '-');
}

} // namespace ns_string_uuid_test
