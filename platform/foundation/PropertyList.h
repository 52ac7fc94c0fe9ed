// Property lists in XML and binary form, read into and written from platform::Value.
//
// Error model: reading answers a null Value (never a valid property list's root) and logs one line naming
// the source when the bytes are not a property list, or hold text that is not UTF-8 or holds a NUL (the
// writer refuses the same, so what is written always reads back); writing answers empty bytes or false and
// logs when the value holds something a property list cannot (null, an object). Dictionaries keep their order
// both ways. Dates keep their fraction of a second in binary form; the XML form has whole seconds. Any thread
// may call these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {

enum class PropertyListFormat { XML, Binary };

// Detects the form ("bplist00" header for binary, else XML).
Value readPropertyList(const void* bytes, std::size_t length, std::string_view source = "data");
Value readPropertyList(const Bytes& bytes, std::string_view source = "data");
Value readPropertyListFile(const std::string& path);
// True when a string or key can be written and read back: UTF-8 with no NUL character.
bool propertyListCanHoldString(std::string_view text);

Bytes writePropertyList(const Value& value, PropertyListFormat format);
// Atomic (temporary file and rename).
bool writePropertyListFile(const std::string& path, const Value& value,
                           PropertyListFormat format = PropertyListFormat::XML);

} // namespace platform
