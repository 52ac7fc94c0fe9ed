/*
 * Tests a keyed archiver and unarchiver that write and read binary property lists in the
 * NSKeyedArchiver layout, where objects live in a flat $objects array and refer to each other by
 * UID index. Pet is a Coding class registered as "TestPet" that encodes one field of each kind by
 * key, so round trips can check every encode and decode call. The libplist helpers serve two
 * purposes: parse, str and uid look inside produced archives, and handArchive with classDict
 * builds archives by hand. The tests cover round trips of values, object identity, cycles and
 * top-level keys, as well as malformed, unencodable or rejected input, which must come back as
 * null with a matching log line.
 */
#include "platform/foundation/KeyedArchiver.h"

#include <functional>
#include <limits>

#include <gtest/gtest.h>
#include <plist/plist.h>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace keyed_archiver_test {

using namespace platform;

// Archivable test type with one field per encode kind: string value, integer, double, bool, object
// reference and an arbitrary Value. buddy lets tests build shared references and cycles.
struct Pet : Object, Coding {
    std::string name;
    std::int64_t age = 0;
    double weight = 0;
    bool vaccinated = false;
    Ref<Pet> buddy;
    Value tags;
    bool refuse = false; // set by the archive: initWithCoder fails

    std::string_view className() const override { return "TestPet"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeValue(name, "name");
        coder.encodeInt(age, "age");
        coder.encodeDouble(weight, "weight");
        coder.encodeBool(vaccinated, "vaccinated");
        coder.encodeObject(buddy.get(), "buddy");
        coder.encodeValue(tags, "tags");
        // The key is only written when refuse is set, so normal archives lack it. initWithCoder's
        // decodeBool then sees a missing key and yields false, or the round-trip tests could not
        // succeed.
        if (refuse) coder.encodeBool(true, "refuse");
    }
    bool initWithCoder(KeyedUnarchiver& coder) override {
        // Returning false before reading anything makes the unarchiver discard the object;
        // RejectedObjectsAndUnarchivableOnesBecomeNil expects null and a "rejected its archived
        // contents" log.
        if (coder.decodeBool("refuse")) return false;
        name = coder.decodeValue("name").asString();
        age = coder.decodeInt64("age");
        weight = coder.decodeDouble("weight");
        vaccinated = coder.decodeBool("vaccinated");
        // Typed decode of the reference; a nil buddy, archived as the $null UID 0, comes back as
        // an empty Ref, as rex2->buddy shows.
        buddy = coder.decodeObjectOfClass<Pet>("buddy");
        tags = coder.decodeValue("tags");
        return true;
    }
};

// Registers Pet under the same string className returns, so the unarchiver can map an archived
// $classname of "TestPet" back to this type; the bool only exists to run the call during static
// initialisation.
const bool petRegistered = registerCodingClass<Pet>("TestPet");

// Not archivable: no Coding.
struct Plain : Object {};

// Deleter so libplist trees returned by parse are released with plist_free when the PlistPtr goes
// out of scope.
struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// On unparsable bytes root stays null, so the returned pointer is empty; callers check that with
// ASSERT_TRUE before walking the tree.
PlistPtr parse(const Bytes& b) {
    plist_t root = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(b.data()), static_cast<uint32_t>(b.size()), &root);
    return PlistPtr(root);
}

// Returns a placeholder for a missing or non-string node, so a wrong layout shows up as a failed
// string comparison instead of a null dereference; the libplist-allocated copy is freed after
// being copied out.
std::string str(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return "<not a string>";
    char* s = nullptr;
    plist_get_string_val(node, &s);
    std::string out(s);
    free(s);
    return out;
}

// Yields an all-ones sentinel when the node is absent or not a UID, so a broken reference fails
// the ASSERT_LT range check instead of silently resolving to $null at index 0.
uint64_t uid(plist_t node) {
    uint64_t v = ~0ull;
    if (node && plist_get_node_type(node) == PLIST_UID) plist_get_uid_val(node, &v);
    return v;
}

// Builds an archive by hand: `fill` gets the $objects array (with "$null" at 0) and $top.
Bytes handArchive(const std::function<void(plist_t objects, plist_t top)>& fill,
                  const char* archiver = "NSKeyedArchiver") {
    // Writes the same envelope the archiver produces: $version, $archiver, $top and $objects. Both
    // arrays are attached after fill runs, and the root dictionary takes ownership of them, so
    // only root is freed at the end.
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "$version", plist_new_uint(100000));
    plist_dict_set_item(root, "$archiver", plist_new_string(archiver));
    plist_t objects = plist_new_array();
    // Putting "$null" first makes UID 0 the nil reference, so anything fill appends starts at UID
    // 1.
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t top = plist_new_dict();
    fill(objects, top);
    plist_dict_set_item(root, "$top", top);
    plist_dict_set_item(root, "$objects", objects);
    char* out = nullptr;
    uint32_t n = 0;
    // The buffer libplist allocates is copied into Bytes and then released with plist_to_bin_free,
    // not free.
    plist_to_bin(root, &out, &n);
    Bytes b(out, out + n);
    plist_to_bin_free(out);
    plist_free(root);
    return b;
}

// Class description entry: $classes holds the name and then NSObject, and $classname holds the
// name; hand-built objects point their $class UID at it.
plist_t classDict(const char* name) {
    plist_t c = plist_new_dict();
    plist_t classes = plist_new_array();
    plist_array_append_item(classes, plist_new_string(name));
    plist_array_append_item(classes, plist_new_string("NSObject"));
    plist_dict_set_item(c, "$classes", classes);
    plist_dict_set_item(c, "$classname", plist_new_string(name));
    return c;
}

// Covers every Value kind, including a null inside an array and a key starting with "$". Comparing
// key lists shows insertion order is kept: "zeta" was inserted first and must stay first.
TEST(KeyedArchiverTest, RootValueRoundTripKeepsEveryTypeAndOrder) {
    Value root = Value::Dictionary{
        {"zeta", "last-first"},
        {"int", -42},
        {"big", int64_t{1} << 40},
        {"real", 2.5},
        {"yes", true},
        {"data", Bytes{0, 1, 2, 255}},
        {"date", Date{1767225600.25}},
        {"list", Value::Array{1, "two", Value::Array{3.0}, Value(), Value::Dictionary{{"k", "v"}}}},
        {"empty", Value::Dictionary{}},
        {"$dollar", "escaped key"},
    };
    Bytes archive = KeyedArchiver::archivedDataWithRootObject(root);
    Value back = KeyedUnarchiver::unarchiveObjectWithData(archive);
    EXPECT_EQ(back, root) << back.description();
    EXPECT_EQ(back.asDictionary().keys(), root.asDictionary().keys());
    EXPECT_TRUE(back["list"].at(3).isNull()); // null inside a collection survives as the null object
}

TEST(KeyedArchiverTest, NestedObjectsKeepIdentityAndCyclesAreCut) {
    auto rex = make<Pet>();
    rex->name = "Rex";
    rex->age = 7;
    rex->weight = 31.5;
    rex->vaccinated = true;
    rex->tags = Value::Array{"good", "loud"};
    auto tom = make<Pet>();
    tom->name = "Tom";
    tom->buddy = rex;
    rex->buddy = tom; // a cycle through objects
    Value root = Value::Array{tom, rex, tom};

    LogCapture logs;
    Value back = KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(root));
    // Cuts the cycle among the originals once the archive has been written; only the decoded
    // copies are examined below.
    rex->buddy = nullptr;
    // Decoded, the cycle would hold itself forever: the reference back to Tom is written as nil.
    EXPECT_TRUE(logs.contains("TestPet contains itself"));

    // Trace: tom is encoded first, then its buddy rex, whose buddy tom is still in progress, so
    // that link becomes nil. The third element reuses tom's UID.
    ASSERT_EQ(back.size(), 3u);
    Ref<Pet> tom2 = back.at(0).objectAs<Pet>();
    Ref<Pet> rex2 = back.at(1).objectAs<Pet>();
    ASSERT_TRUE(tom2 && rex2);
    // Decoding builds fresh objects instead of handing back the originals.
    EXPECT_NE(tom2.get(), tom.get());
    EXPECT_EQ(back.at(2).object().get(), tom2.get()); // archived once, decoded once
    EXPECT_EQ(tom2->buddy.get(), rex2.get());
    EXPECT_FALSE(rex2->buddy);
    EXPECT_EQ(rex2->name, "Rex");
    EXPECT_EQ(rex2->age, 7);
    EXPECT_DOUBLE_EQ(rex2->weight, 31.5);
    EXPECT_TRUE(rex2->vaccinated);
    EXPECT_EQ(rex2->tags, rex->tags);
}

// Uses an archiver without a root object: each encode call adds a key to the top-level dictionary,
// and finishEncoding returns the bytes, which an unarchiver then reads key by key.
TEST(KeyedArchiverTest, TopLevelKeysAsTheScoreFileUsesThem) {
    KeyedArchiver archiver;
    archiver.encodeInt(12, "bestScore");
    archiver.encodeInt(3, "runsPlayed");
    archiver.encodeValue(Value::Dictionary{{"a", 1}}, "data");
    Bytes bytes = archiver.finishEncoding();

    KeyedUnarchiver unarchiver;
    ASSERT_TRUE(unarchiver.initForReadingWithData(bytes));
    EXPECT_EQ(unarchiver.decodeInt("bestScore"), 12);
    EXPECT_EQ(unarchiver.decodeInt("runsPlayed"), 3);
    EXPECT_EQ(unarchiver.decodeValue("data")["a"].intValue(), 1);
    // A key that was never encoded is reported absent and decodes as 0 rather than failing.
    EXPECT_FALSE(unarchiver.containsValueForKey("avgLoads"));
    EXPECT_EQ(unarchiver.decodeInt("avgLoads"), 0);
    EXPECT_EQ(unarchiver.decodeInt("data"), 0); // not a number
}

// 1e39 exceeds float's largest value of about 3.4e38, so decodeFloat returns plus or minus float
// max instead of infinity.
TEST(KeyedArchiverTest, AFloatBeyondFloatsRangeDecodesClamped) {
    KeyedArchiver archiver;
    archiver.encodeDouble(1e39, "far");
    archiver.encodeDouble(-1e39, "near");
    Bytes bytes = archiver.finishEncoding();

    KeyedUnarchiver unarchiver;
    ASSERT_TRUE(unarchiver.initForReadingWithData(bytes));
    EXPECT_EQ(unarchiver.decodeFloat("far"), std::numeric_limits<float>::max());
    EXPECT_EQ(unarchiver.decodeFloat("near"), -std::numeric_limits<float>::max());
}

TEST(KeyedArchiverTest, ArchiveHasTheStandardLayout) {
    auto pet = make<Pet>();
    pet->name = "Rex";
    Bytes bytes = KeyedArchiver::archivedDataWithRootObject(Value::Array{pet, "x"});
    ASSERT_GE(bytes.size(), 8u);
    // Binary property list magic, checked before handing the bytes to libplist.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");

    PlistPtr root = parse(bytes);
    ASSERT_TRUE(root);
    EXPECT_EQ(str(plist_dict_get_item(root.get(), "$archiver")), "NSKeyedArchiver");
    uint64_t version = 0;
    plist_get_uint_val(plist_dict_get_item(root.get(), "$version"), &version);
    EXPECT_EQ(version, 100000u);
    plist_t objects = plist_dict_get_item(root.get(), "$objects");
    ASSERT_EQ(plist_get_node_type(objects), PLIST_ARRAY);
    EXPECT_EQ(str(plist_array_get_item(objects, 0)), "$null");
    plist_t top = plist_dict_get_item(root.get(), "$top");
    // $top maps "root" to a UID, and every reference below resolves the same way, as an index into
    // $objects.
    uint64_t rootUid = uid(plist_dict_get_item(top, "root"));
    ASSERT_LT(rootUid, plist_array_get_size(objects));

    // root: {NS.objects: [pet, "x"], $class: NSArray}
    plist_t array = plist_array_get_item(objects, static_cast<uint32_t>(rootUid));
    // The class is itself an $objects entry, reached through the object's $class UID.
    plist_t arrayClass =
        plist_array_get_item(objects, static_cast<uint32_t>(uid(plist_dict_get_item(array, "$class"))));
    EXPECT_EQ(str(plist_dict_get_item(arrayClass, "$classname")), "NSArray");
    plist_t elements = plist_dict_get_item(array, "NS.objects");
    ASSERT_EQ(plist_array_get_size(elements), 2u);
    plist_t petNode =
        plist_array_get_item(objects, static_cast<uint32_t>(uid(plist_array_get_item(elements, 0))));
    EXPECT_EQ(
        str(plist_array_get_item(objects, static_cast<uint32_t>(uid(plist_dict_get_item(petNode, "name"))))),
        "Rex");
    EXPECT_EQ(uid(plist_dict_get_item(petNode, "buddy")), 0u); // nil is $null
    plist_t petClass =
        plist_array_get_item(objects, static_cast<uint32_t>(uid(plist_dict_get_item(petNode, "$class"))));
    EXPECT_EQ(str(plist_dict_get_item(petClass, "$classname")), "TestPet");
    // The $classes chain starts with the class's own name.
    plist_t classes = plist_dict_get_item(petClass, "$classes");
    ASSERT_EQ(plist_get_node_type(classes), PLIST_ARRAY);
    EXPECT_EQ(str(plist_array_get_item(classes, 0)), "TestPet");
    EXPECT_EQ(
        str(plist_array_get_item(objects, static_cast<uint32_t>(uid(plist_array_get_item(elements, 1))))),
        "x");
}

// Hand-built archive that uses mutable class names. The unarchiver must read the NS.string and
// NS.bytes wrappers as a plain string and plain data, and NS.keys with NS.objects as a dictionary.
// The trailing numbers give each entry's UID.
TEST(KeyedArchiverTest, ReadsTheMutableWrappersOtherWritersUse) {
    Bytes bytes = handArchive([](plist_t objects, plist_t top) {
        plist_dict_set_item(top, "root", plist_new_uid(1));
        plist_t dict = plist_new_dict(); // 1: NSMutableDictionary {s: NSMutableString, d: NSMutableData}
        plist_t keys = plist_new_array(), values = plist_new_array();
        plist_array_append_item(keys, plist_new_uid(2));
        plist_array_append_item(keys, plist_new_uid(3));
        plist_array_append_item(values, plist_new_uid(4));
        plist_array_append_item(values, plist_new_uid(6));
        plist_dict_set_item(dict, "NS.keys", keys);
        plist_dict_set_item(dict, "NS.objects", values);
        // UID 8 points forward to an entry appended last; UIDs are plain indexes, so entry order
        // in $objects does not matter.
        plist_dict_set_item(dict, "$class", plist_new_uid(8));
        plist_array_append_item(objects, dict);
        plist_array_append_item(objects, plist_new_string("s")); // 2
        plist_array_append_item(objects, plist_new_string("d")); // 3
        plist_t s = plist_new_dict();                            // 4
        plist_dict_set_item(s, "NS.string", plist_new_string("hello"));
        plist_dict_set_item(s, "$class", plist_new_uid(5));
        plist_array_append_item(objects, s);
        plist_array_append_item(objects, classDict("NSMutableString")); // 5
        plist_t d = plist_new_dict();                                   // 6
        plist_dict_set_item(d, "NS.bytes", plist_new_data("\x01\x02", 2));
        plist_dict_set_item(d, "$class", plist_new_uid(7));
        plist_array_append_item(objects, d);
        plist_array_append_item(objects, classDict("NSMutableData"));       // 7
        plist_array_append_item(objects, classDict("NSMutableDictionary")); // 8
    });
    Value v = KeyedUnarchiver::unarchiveObjectWithData(bytes);
    EXPECT_EQ(v, Value(Value::Dictionary{{"s", "hello"}, {"d", Bytes{1, 2}}})) << v.description();
}

// Each case is unarchived on its own and must produce null plus a log line containing the given
// fragment.
TEST(KeyedArchiverTest, MalformedArchivesAnswerNilAndLog) {
    // Appends an NSArray-shaped entry whose NS.objects lists the given element UIDs, with the
    // given class UID.
    auto arrayOf = [](plist_t objects, std::initializer_list<uint64_t> refs, uint64_t classUid) {
        plist_t a = plist_new_dict();
        plist_t list = plist_new_array();
        for (uint64_t r : refs)
            plist_array_append_item(list, plist_new_uid(r));
        plist_dict_set_item(a, "NS.objects", list);
        plist_dict_set_item(a, "$class", plist_new_uid(classUid));
        plist_array_append_item(objects, a);
    };
    struct Case {
        const char* name;
        Bytes bytes;
        const char* logged;
    };
    // A valid property list whose root is an array, so it lacks the keyed-archive dictionary keys.
    std::string xml = "<?xml version=\"1.0\"?><plist><array><string>x</string></array></plist>";
    std::vector<Case> cases = {
        {"empty", Bytes{}, "is empty"},
        {"garbage", Bytes{'n', 'o', 'p', 'e'}, "not a valid property list"},
        {"not an archive", Bytes(xml.begin(), xml.end()), "not a keyed archive"},
        {"other archiver", handArchive([](plist_t, plist_t) {}, "Other"), "$archiver"},
        {"root out of range",
         handArchive([](plist_t, plist_t top) { plist_dict_set_item(top, "root", plist_new_uid(99)); }),
         "outside the archive"},
        {"element out of range", handArchive([&](plist_t objects, plist_t top) {
             plist_dict_set_item(top, "root", plist_new_uid(1));
             // Element UID 1000, while $objects holds only 3 entries ($null, the array and its
             // class).
             arrayOf(objects, {1000}, 2);
             plist_array_append_item(objects, classDict("NSArray"));
         }),
         "outside the archive"},
        {"class out of range", handArchive([&](plist_t objects, plist_t top) {
             plist_dict_set_item(top, "root", plist_new_uid(1));
             // Class UID 77, with only 2 entries in $objects.
             arrayOf(objects, {}, 77);
         }),
         "no valid class"},
        {"unknown class", handArchive([](plist_t objects, plist_t top) {
             plist_dict_set_item(top, "root", plist_new_uid(1));
             plist_t o = plist_new_dict();
             plist_dict_set_item(o, "$class", plist_new_uid(2));
             plist_array_append_item(objects, o);
             plist_array_append_item(objects, classDict("Unheard"));
         }),
         "cannot decode an object of class Unheard"},
        {"array containing itself", handArchive([&](plist_t objects, plist_t top) {
             plist_dict_set_item(top, "root", plist_new_uid(1));
             // The array at UID 1 lists UID 1 as its own element.
             arrayOf(objects, {1}, 2);
             plist_array_append_item(objects, classDict("NSArray"));
         }),
         "contains itself"},
        {"object holding itself", handArchive([](plist_t objects, plist_t top) {
             plist_dict_set_item(top, "root", plist_new_uid(1));
             plist_t o = plist_new_dict();
             plist_dict_set_item(o, "$class", plist_new_uid(2));
             // buddy refers back to UID 1, the object being decoded.
             plist_dict_set_item(o, "buddy", plist_new_uid(1));
             plist_array_append_item(objects, o);
             plist_array_append_item(objects, classDict("TestPet"));
         }),
         "object 1 of class TestPet contains itself"},
        {"dictionary with unequal lists", handArchive([](plist_t objects, plist_t top) {
             plist_dict_set_item(top, "root", plist_new_uid(1));
             plist_t d = plist_new_dict();
             plist_t keys = plist_new_array();
             // One key against zero values, so the two lists cannot be paired.
             plist_array_append_item(keys, plist_new_uid(0));
             plist_dict_set_item(d, "NS.keys", keys);
             plist_dict_set_item(d, "NS.objects", plist_new_array());
             plist_dict_set_item(d, "$class", plist_new_uid(2));
             plist_array_append_item(objects, d);
             plist_array_append_item(objects, classDict("NSDictionary"));
         }),
         "dictionary 1 is malformed"},
        {"exponential sharing", handArchive([&](plist_t objects, plist_t top) {
             // Each level holds the next twice: 2^40 elements if expanded.
             plist_dict_set_item(top, "root", plist_new_uid(2));
             // The NSArray class sits at UID 1. Level L lands at UID L+2 and lists UID L+3 twice,
             // so level 39 at UID 41 points at the leaf string appended at UID 42.
             plist_array_append_item(objects, classDict("NSArray")); // 1
             for (uint64_t level = 0; level < 40; ++level)
                 arrayOf(objects, {level + 3, level + 3}, 1);
             plist_array_append_item(objects, plist_new_string("leaf"));
         }),
         "beyond its limit"},
    };
    // A fresh LogCapture per case keeps one case's message from satisfying another. The failure
    // output shows the first captured line.
    for (const Case& c : cases) {
        LogCapture logs;
        EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(c.bytes).isNull()) << c.name;
        EXPECT_TRUE(logs.contains(c.logged))
            << c.name << ": " << (logs.lines().empty() ? "" : logs.lines()[0]);
    }
}

TEST(KeyedArchiverTest, TextThatCouldNotBeReadBackIsArchivedAsNil) {
    LogCapture logs;
    // A string with an embedded NUL and one holding a lone non-ASCII byte are each replaced by nil
    // in their slot, while "kept" keeps its position.
    Value root = Value::Array{std::string("cut\0here", 8), "\xC3", "kept"};
    Value back = KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(root));
    EXPECT_EQ(back, Value(Value::Array{Value(), Value(), "kept"})) << back.description();
    EXPECT_TRUE(logs.contains("archived as nil"));
}

TEST(KeyedArchiverTest, RejectedObjectsAndUnarchivableOnesBecomeNil) {
    auto pet = make<Pet>();
    pet->refuse = true;
    LogCapture logs;
    EXPECT_TRUE(
        KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(pet)).isNull());
    EXPECT_TRUE(logs.contains("TestPet rejected its archived contents"));

    // Plain lacks Coding, so its slot becomes nil while the neighbouring 1 survives.
    Value back = KeyedUnarchiver::unarchiveObjectWithData(
        KeyedArchiver::archivedDataWithRootObject(Value::Array{make<Plain>(), 1}));
    EXPECT_EQ(back, Value(Value::Array{Value(), 1}));
    EXPECT_TRUE(logs.contains("does not implement Coding"));
}

TEST(KeyedArchiverTest, FileRoundTripAndEncodingAfterFinishAsserts) {
    std::string path = stringByAppendingPathComponent(Sandbox::documents(), "pets.dat");
    // Writes the archive to a file in the sandbox documents directory and reads it back through
    // the file-based entry points.
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(Value::Array{"a", 2}, path));
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithFile(path), Value(Value::Array{"a", 2}));

    KeyedArchiver archiver;
    archiver.finishEncoding();
    LogCapture logs;
    // After finishEncoding the archiver accepts no more keys; any encode call raises
    // AssertionFailure.
    EXPECT_THROW(archiver.encodeInt(1, "late"), AssertionFailure);
}

} // namespace keyed_archiver_test
