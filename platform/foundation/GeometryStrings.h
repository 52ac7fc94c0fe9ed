// Geometry records written as strings: "{x, y}", "{w, h}" and "{{x, y}, {w, h}}", as property lists and
// sprite-frame files store them.
//
// Error model: parsing never fails: a malformed string (missing brace, comma or number) answers the zero
// record. Spaces around every token are allowed; text after the closing brace is ignored.
#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/Geometry.h"

namespace platform {

Point pointFromString(std::string_view s);
Size sizeFromString(std::string_view s);
Rect rectFromString(std::string_view s);

// Shortest form that reads back to the same floats: "{0.5, 2}".
std::string stringFromPoint(Point p);
std::string stringFromSize(Size s);
std::string stringFromRect(const Rect& r);

} // namespace platform
