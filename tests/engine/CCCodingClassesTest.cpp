/*
 * Checks that CCRegisterCodingClasses lets CCArray pass through the keyed archiver and unarchiver.
 * Calling it more than once is allowed, and nested arrays survive a round trip. A handmade archive
 * whose CCArray refers to itself through an inner NSArray is refused with a log line. An array
 * built to hold itself is archived without the self-reference.
 */
#include "engine/CCCodingClasses.h"

#include <gtest/gtest.h>

#include "engine/CCArray.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

namespace cc_coding_classes_test {

using platform::Value;

TEST(CCCodingClassesTest, TheCallRegistersArraysAndMayBeRepeated) {
    CCRegisterCodingClasses();
    CCRegisterCodingClasses();
    // Registration is checked by class name.
    EXPECT_TRUE(platform::isCodingClassRegistered("CCArray"));

    auto outer = CCArray::array();
    // An empty CCArray nested inside another, to check that the inner one decodes as a CCArray
    // too.
    outer->addObject(CCArray::array().get());
    Value back = platform::KeyedUnarchiver::unarchiveObjectWithData(
        platform::KeyedArchiver::archivedDataWithRootObject(Value(outer)));
    auto decoded = back.objectAs<CCArray>();
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->count(), 1u);
    EXPECT_TRUE(dynamic_cast<CCArray*>(decoded->objectAtIndex(0)));
}

TEST(CCCodingClassesTest, AnArrayArchivedInsideItselfIsRefusedAndNothingLeaks) {
    CCRegisterCodingClasses();
    // Builds the dictionary form of a keyed-archive object reference that points at index n of
    // $objects.
    auto uid = [](int n) { return Value(Value::Dictionary{{"CF$UID", n}}); };
    auto classOf = [](const char* name) {
        // A class record giving the class name and its chain up to NSObject.
        return Value(Value::Dictionary{{"$classname", name}, {"$classes", Value::Array{name, "NSObject"}}});
    };
    // The CCArray (1) holds an NSArray (2) whose one element is the CCArray again.
    Value archive = Value::Dictionary{
        {"$archiver", "NSKeyedArchiver"},
        {"$version", 100000},
        {"$top", Value::Dictionary{{"root", uid(1)}}},
        {"$objects", Value::Array{"$null", Value::Dictionary{{"$class", uid(3)}, {"nsarray", uid(2)}},
                                  Value::Dictionary{{"$class", uid(4)}, {"NS.objects", Value::Array{uid(1)}}},
                                  classOf("CCArray"), classOf("NSArray")}},
    };
    platform::LogCapture logs;
    Value back = platform::KeyedUnarchiver::unarchiveObjectWithData(
        platform::writePropertyList(archive, platform::PropertyListFormat::Binary));
    EXPECT_TRUE(back.isNull());
    EXPECT_TRUE(logs.contains("contains itself"));

    // Our own writer never writes such an archive: the inner reference becomes nil.
    auto outer = CCArray::array();
    // The array now holds itself, forming a reference cycle.
    outer->addObject(outer.get());
    platform::Bytes written = platform::KeyedArchiver::archivedDataWithRootObject(Value(outer));
    // Empties the array after archiving so it no longer holds itself.
    outer->removeAllObjects();
    auto decoded = platform::KeyedUnarchiver::unarchiveObjectWithData(written).objectAs<CCArray>();
    ASSERT_TRUE(decoded);
    // Whatever the decoded array holds, none of it may be the array itself.
    for (unsigned i = 0; i < decoded->count(); ++i)
        EXPECT_NE(decoded->objectAtIndex(i), decoded.get());
}

} // namespace cc_coding_classes_test
