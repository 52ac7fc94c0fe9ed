/*
 * Checks the process-wide HostMap. Names match without regard to case. A "name:port" entry wins
 * over the bare name for that port, and a lookup with no matching entry is falsy. Removing the
 * bare name leaves the port entry, so mapsName stays true until clear.
 */
#include "platform/net/NetworkSettings.h"

#include <gtest/gtest.h>

namespace network_settings_test {

using namespace platform;

TEST(NetworkSettingsTest, HostMapPrefersTheEntryWithThePort) {
    HostMap::set("API.parkdash.invalid", 4000);
    HostMap::set("api.parkdash.invalid:8080", 4001);
    EXPECT_EQ(HostMap::lookup("api.parkdash.invalid", 8080), 4001);
    EXPECT_EQ(HostMap::lookup("Api.Parkdash.Invalid", 80), 4000);
    EXPECT_FALSE(HostMap::lookup("other.parkdash.invalid", 80));
    EXPECT_TRUE(HostMap::mapsName("api.parkdash.invalid"));
    EXPECT_FALSE(HostMap::mapsName("api.parkdash"));
    HostMap::remove("api.parkdash.invalid");
    EXPECT_TRUE(HostMap::mapsName("API.parkdash.invalid")) << "still mapped on port 8080";
    EXPECT_FALSE(HostMap::lookup("api.parkdash.invalid", 80));
    EXPECT_EQ(HostMap::lookup("api.parkdash.invalid", 8080), 4001);
    HostMap::clear();
    EXPECT_FALSE(HostMap::lookup("api.parkdash.invalid", 8080));
}

} // namespace network_settings_test
