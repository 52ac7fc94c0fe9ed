#include "engine/CCCodingClasses.h"

#include <gtest/gtest.h>

#include "engine/CCArray.h"
#include "platform/foundation/KeyedArchiver.h"

using platform::Value;

TEST(CCCodingClassesTest, TheCallRegistersArraysAndMayBeRepeated) {
    CCRegisterCodingClasses();
    CCRegisterCodingClasses();
    EXPECT_TRUE(platform::isCodingClassRegistered("CCArray"));

    auto outer = CCArray::array();
    outer->addObject(CCArray::array().get());
    Value back = platform::KeyedUnarchiver::unarchiveObjectWithData(
        platform::KeyedArchiver::archivedDataWithRootObject(Value(outer)));
    auto decoded = back.objectAs<CCArray>();
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->count(), 1u);
    EXPECT_TRUE(dynamic_cast<CCArray*>(decoded->objectAtIndex(0)));
}
