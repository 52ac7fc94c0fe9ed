// The document operation added to TinyXML: parse an answer held in memory.
//
// Server answers are untrusted. TinyXML recurses once per nesting level, so a text nested deeper than
// kLoadStringMaximumDepth elements, or longer than kLoadStringMaximumLength bytes, is refused before TinyXML
// sees it (one log line, answer false) instead of exhausting the stack. Every XML reader of server
// answers goes through this function. Any thread (one document per thread).
#pragma once

#include <cstddef>

#include <tinyxml.h>

inline constexpr std::size_t kLoadStringMaximumDepth = 256;
inline constexpr std::size_t kLoadStringMaximumLength = 4u << 20;

// Parses `text` (NUL-terminated UTF-8; null and empty are refused with "ERROR: xml string is NULL" and
// "ERROR: xml string is empty" on standard output, no line end) into `document`, after turning CR LF and
// lone CR into LF. Answers true when TinyXML reports no error. The document may hold several top-level
// elements.
bool LoadString(TiXmlDocument& document, const char* text, TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN);

// The deepest element nesting of `text` (markup only: comments, CDATA, declarations and quoted attribute
// values are skipped), counting no further than `limit + 1`.
std::size_t XmlNestingDepth(const char* text, std::size_t length, std::size_t limit);
