/*
 * Checks that registering the coding classes twice still leaves the attributed string, mutable
 * string and run classes known to the archiver. It also checks that a mutable attributed string
 * with one attribute comes back from a keyed archive round trip as an equal mutable object.
 */
#include "external/zfont/ZCodingClasses.h"

#include <gtest/gtest.h>

#include "external/zfont/ZMutableAttributedString.h"
#include "platform/foundation/KeyedArchiver.h"

namespace z_coding_classes_test {

using platform::Value;

TEST(ZCodingClassesTest, TheCallRegistersEveryArchivableClassAndMayBeRepeated) {
    ZRegisterCodingClasses();
    ZRegisterCodingClasses();
    for (const char* name : {"ZAttributedString", "ZMutableAttributedString", "ZAttributeRun"})
        EXPECT_TRUE(platform::isCodingClassRegistered(name)) << name;

    auto text = platform::make<ZMutableAttributedString>();
    ASSERT_TRUE(text->initWithString("park", {{"colour", "green"}}));
    // The decoded value must hold a ZMutableAttributedString, not only the immutable base class.
    Value back = platform::KeyedUnarchiver::unarchiveObjectWithData(
        platform::KeyedArchiver::archivedDataWithRootObject(Value(text)));
    auto decoded = back.objectAs<ZMutableAttributedString>();
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->isEqual(text.get()));
}

} // namespace z_coding_classes_test
