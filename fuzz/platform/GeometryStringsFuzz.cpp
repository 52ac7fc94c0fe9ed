// Geometry strings and the numbers read from strings, as property lists and frame lists hold them: any
// text reads as a record or a number, and a record written out reads back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/Value.h"

namespace {
bool same(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::Rect r = platform::rectFromString(text);
    platform::Rect back = platform::rectFromString(platform::stringFromRect(r));
    if (!same(back.origin.x, r.origin.x) || !same(back.origin.y, r.origin.y) ||
        !same(back.size.width, r.size.width) || !same(back.size.height, r.size.height))
        std::abort();
    (void)platform::pointFromString(text);
    (void)platform::sizeFromString(text);
    platform::Value number{std::string(text)};
    (void)number.boolValue();
    (void)number.integerValue();
    (void)number.intValue();
    (void)number.doubleValue();
    (void)number.floatValue();
    return 0;
}
