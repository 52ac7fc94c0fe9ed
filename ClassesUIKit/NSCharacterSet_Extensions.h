// Character sets of the comment scanners.
#pragma once

#include <string_view>

// U+000A, U+000C, U+000D, U+0085, U+2028, U+2029 (UTF-16 units).
std::u16string_view linebreaksCharacterSet();
