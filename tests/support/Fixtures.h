// Generators of small fixture files for tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

namespace fixtures {

// A complete XML property-list document around `body` (one root element).
std::string xmlPropertyList(std::string_view body);

// Writes `value` as a property list to `path` (folders created) and answers the path; fails the calling
// test when it cannot.
std::string writePropertyListFixture(const std::string& path, const platform::Value& value,
                                     platform::PropertyListFormat format = platform::PropertyListFormat::XML);

// A binary property list holding one dictionary of one entry, from the encoded key and value objects
// (marker byte and contents), so that a test can store what no writer would.
platform::Bytes binaryPropertyListEntry(const platform::Bytes& keyObject, const platform::Bytes& valueObject);

// Writes raw text to `path` (folders created) and answers the path.
std::string writeTextFixture(const std::string& path, std::string_view text);

} // namespace fixtures
