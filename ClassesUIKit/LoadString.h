// The document operation added to TinyXML: parse an answer held in memory.
//
// Server answers are untrusted. TinyXML recurses once per nesting level, so a text nested deeper than
// kLoadStringMaximumDepth elements, or longer than kLoadStringMaximumLength bytes, is refused before TinyXML
// sees it (one log line, answer false) instead of exhausting the stack. Every XML reader of server
// answers goes through this function. Any thread (one document per thread).
#pragma once

#include <cstddef>
#include <string>

#include <tinyxml.h>

inline constexpr std::size_t kLoadStringMaximumDepth = 256;
inline constexpr std::size_t kLoadStringMaximumLength = 4u << 20;

// Parses `text` (NUL-terminated UTF-8; null and empty are refused with "ERROR: xml string is NULL" and
// "ERROR: xml string is empty" on standard output, no line end) into `document`, as XmlTextForParsing
// gives it. Answers true when TinyXML reports no error. The document may hold several top-level elements.
bool LoadString(TiXmlDocument& document, const char* text, TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN);

// Zero bytes that end the text handed to TinyXML: one more than its longest step over a character.
inline constexpr std::size_t kXmlTextPadding = 4;

// What LoadString hands TinyXML for `length` bytes of `text`: CR LF and lone CR turned into LF, and each
// byte that starts no well-formed UTF-8 sequence (a stray, overlong, surrogate or cut one) replaced by
// U+FFFD with one log line, followed by kXmlTextPadding - 1 zero bytes (the string's own terminator is the
// last). TinyXML in UTF-8 mode steps over a character by its first byte, so a sequence cut at the end
// would carry it past the terminator.
std::string XmlTextForParsing(const char* text, std::size_t length);

// The deepest element nesting of `text` (markup only: comments, CDATA, declarations and quoted attribute
// values are skipped), counting no further than `limit + 1`.
std::size_t XmlNestingDepth(const char* text, std::size_t length, std::size_t limit);
