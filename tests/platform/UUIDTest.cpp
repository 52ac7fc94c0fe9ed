/*
 * Checks that newUUIDString gives 36-character uppercase hex text with the version-4 and variant
 * bits set, and that a thousand calls never repeat.
 */
#include "platform/crypto/UUID.h"

#include <regex>
#include <set>

#include <gtest/gtest.h>

namespace uuid_test {

using namespace platform;

TEST(UUIDTest, ThousandNewUUIDsAreDistinctVersionFourTexts) {
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string uuid = newUUIDString();
        ASSERT_EQ(uuid.size(), 36u);
        ASSERT_TRUE(std::regex_match(uuid, form)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

} // namespace uuid_test
