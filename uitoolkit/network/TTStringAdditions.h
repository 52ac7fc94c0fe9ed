// The toolkit's operations on strings and bytes: digests, version ordering, query strings, markup removal
// and blank tests. Strings are UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/StringEncodings.h"
#include "platform/foundation/Value.h"

// 32 lower-case hexadecimal digits.
std::string md5Hash(const platform::Bytes& data);
std::string md5Hash(std::string_view text);

// Negative when `a` orders before `b`, 0 when the same, positive after. Versions are split at "a"
// (alpha): the first pieces compare as plain text ("1.10" before "1.9"); a version without an alpha piece
// orders after one with it; two alpha pieces compare as integers.
int versionStringCompare(std::string_view a, std::string_view b);

// "a=1&b=2;c" gives a and b: fields split at runs of "&" and ";", each of exactly one "=" percent-decoded
// (a later key replaces an earlier one); a field whose escapes do not decode is skipped.
platform::Value::Dictionary
queryDictionaryUsingEncoding(std::string_view query,
                             platform::StringEncoding encoding = platform::kUTF8StringEncoding);

// `url` with "?" (or "&" when it has a query already) and the fields of `query` (string values, in the
// dictionary's order), keys and values percent-escaped except A-Z a-z 0-9 - . _ ~.
std::string stringByAddingQueryDictionary(std::string_view url, const platform::Value::Dictionary& query);

// The text of markup without its tags; named HTML entities resolve, nbsp to a plain space. Markup that
// does not parse gives the text before the fault.
std::string stringByRemovingHTMLTags(std::string_view markup);

// Empty, or only spaces and tabs.
bool isEmptyOrWhitespace(std::string_view text);
// Every character is whitespace or a line break (true for the empty string).
bool isWhitespaceAndNewlines(std::string_view text);
