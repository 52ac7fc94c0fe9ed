/*
 * Builds property-list fixtures: XML text wrapped in the standard plist header, files written
 * through the platform writers, and a hand-assembled binary plist that holds a single dictionary
 * entry. A failed write is recorded as a non-fatal test failure, and the path is still returned.
 */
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
    // EXPECT_TRUE marks the test as failed but lets it go on, so the caller always gets the path
    // back.
    EXPECT_TRUE(platform::writePropertyListFile(path, value, format)) << path;
    return path;
}

std::string writeTextFixture(const std::string& path, std::string_view text) {
    EXPECT_TRUE(platform::writeFileAtomically(path, text)) << path;
    return path;
}

platform::Bytes binaryPropertyListEntry(const platform::Bytes& keyObject,
                                        const platform::Bytes& valueObject) {
    // The "bplist00" header is followed by object 0. In it, 0xD1 marks a dictionary of one entry,
    // and 1 and 2 are one-byte references to the key and value objects.
    platform::Bytes b = {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xD1, 1, 2}; // object 0: { ref 1 : ref 2 }
    // Offsets are stored as single bytes, so everything before the table must stay under 256
    // bytes. For example, a 2-byte key and a 2-byte value give keyAt 11, valueAt 13 and table 15.
    std::uint8_t keyAt = std::uint8_t(b.size());
    b.insert(b.end(), keyObject.begin(), keyObject.end());
    std::uint8_t valueAt = std::uint8_t(b.size());
    b.insert(b.end(), valueObject.begin(), valueObject.end());
    std::uint8_t table = std::uint8_t(b.size());
    // The offset table: object 0 sits at 8, just after the header, then come the key and value
    // offsets.
    b.insert(b.end(), {8, keyAt, valueAt});
    // Trailer: one-byte offsets and references, three objects, top object 0, then the table's offset.
    b.insert(b.end(), {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0});
    // The trailer's last eight bytes hold the table's offset, big-endian, in the lowest byte.
    b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0, table});
    return b;
}

} // namespace fixtures
