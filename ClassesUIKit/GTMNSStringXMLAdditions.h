// XML text for the server envelope: characters that XML 1.0 forbids are removed (never replaced), and the
// five markup characters become entities when escaping. Strings are UTF-8; the classes are those of the
// UTF-16 units the text is made of, so a character outside the basic plane (a surrogate pair) is removed
// whole. Bytes that are not UTF-8 at all (a lone surrogate's bytes among them) are removed too.
// Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// 0 '"', 1 '&', 2 '\'', 3 '<', 4 '>', 99 kept as it is, 100 removed.
int ClassifyXmlCharacter(std::uint32_t codeUnit);

std::string SanitizeAndEscapeXmlString(std::string_view text, bool escape);

// The text with forbidden characters removed and markup characters as entities.
std::string gtm_stringBySanitizingAndEscapingForXML(std::string_view text);
// The text with forbidden characters removed, everything else kept.
std::string gtm_stringBySanitizingToXMLSpec(std::string_view text);
