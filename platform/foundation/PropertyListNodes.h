// Internal bridge between platform::Value and the property-list library's nodes, shared by the property
// list reader/writer and the keyed archiver. Not for use outside platform/foundation.
#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

namespace platform::detail {

using PlistNode = void*; // the library's plist_t

// Null Value when the node (or something inside it) cannot be represented; `problem`, when given and
// empty, then says what.
Value valueFromNode(PlistNode node, int depth, std::string* problem = nullptr);
// Null and `problem` set when the value holds null or an object.
PlistNode nodeFromValue(const Value& value, std::string& problem, int depth);
// Parses either form; logs and answers null on failure. The caller frees the node.
PlistNode parseNode(const void* bytes, std::size_t length, std::string_view source);
Bytes serializeNode(PlistNode node, PropertyListFormat format);

} // namespace platform::detail
