#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include "platform/foundation/Files.h"

namespace fixtures {

std::string xmlPropertyList(std::string_view body) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                    "<plist version=\"1.0\">\n";
    s.append(body);
    s += "\n</plist>\n";
    return s;
}

std::string writePropertyListFixture(const std::string& path, const platform::Value& value,
                                     platform::PropertyListFormat format) {
    EXPECT_TRUE(platform::writePropertyListFile(path, value, format)) << path;
    return path;
}

std::string writeTextFixture(const std::string& path, std::string_view text) {
    EXPECT_TRUE(platform::writeFileAtomically(path, text)) << path;
    return path;
}

} // namespace fixtures
