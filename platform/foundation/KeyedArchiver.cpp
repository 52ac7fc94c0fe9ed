/*
 * Converts Values, and objects that implement Coding, to and from the keyed-archive property-list
 * layout. That layout is a root dictionary holding $version, $archiver, $top and a flat $objects
 * array whose entries refer to one another by index (uid), with slot 0 standing for nil. The
 * archiver gives each value a slot and deduplicates strings, classes and objects. It runs each
 * object's encodeWithCoder with a fresh container at the top of a stack, so the encode calls land
 * in that object's dictionary; finishEncoding then assembles and serialises the tree once. The
 * unarchiver validates the root in initForReadingWithData and resolves references only when a key
 * is decoded, pushing each object's dictionary while its initWithCoder runs.
 */
#include "platform/foundation/KeyedArchiver.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <plist/plist.h>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyListNodes.h"

namespace platform {

namespace {

// This value is written as $version; the reader only checks that $version is an unsigned integer.
constexpr std::uint64_t kArchiveVersion = 100000;
// The limit on collections and decoded objects nested inside one another; deeper archives are
// refused rather than recursed into.
constexpr int kMaxDepth = 256;

// Function-local statics are built on first use, and every access to the registry takes this
// mutex.
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::unordered_map<std::string, CodingFactory>& registry() {
    static std::unordered_map<std::string, CodingFactory> r;
    return r;
}

// Copies the factory out so that it is called after the lock is released. An unknown name answers
// an empty factory, which the decoder treats as missing.
CodingFactory factoryFor(const std::string& name) {
    std::lock_guard<std::mutex> lock(registryMutex());
    auto it = registry().find(name);
    return it == registry().end() ? CodingFactory() : it->second;
}

// Keys the archive itself uses start with '$'; a caller's key that does gets one more in front.
std::string escapeKey(std::string_view key) {
    std::string k;
    // "$class" becomes "$$class", so a caller's key can never overwrite the archive's own $class
    // entry, while "name" stays unchanged.
    if (!key.empty() && key.front() == '$') k += '$';
    k.append(key);
    return k;
}

// Accepts a binary UID node or the one-entry {"CF$UID": integer} dictionary. Anything else answers
// false and leaves out unchanged.
bool uidOf(plist_t node, std::uint64_t& out) {
    if (!node) return false;
    plist_type t = plist_get_node_type(node);
    if (t == PLIST_UID) {
        plist_get_uid_val(node, &out);
        return true;
    }
    // The XML spelling of a reference.
    if (t == PLIST_DICT && plist_dict_get_size(node) == 1) {
        plist_t n = plist_dict_get_item(node, "CF$UID");
        if (n && plist_get_node_type(n) == PLIST_UINT) {
            plist_get_uint_val(n, &out);
            return true;
        }
    }
    return false;
}

std::string stringOf(plist_t node) {
    // A missing node, a node of another kind and an empty string all answer "", which callers
    // treat as absent.
    if (!node || plist_get_node_type(node) != PLIST_STRING) return std::string();
    std::uint64_t length = 0;
    const char* s = plist_get_string_ptr(node, &length);
    return s ? std::string(s, length) : std::string();
}

// Sets and ordered sets decode to plain arrays in the archived order.
bool isArrayClass(const std::string& n) {
    return n == "NSArray" || n == "NSMutableArray" || n == "NSSet" || n == "NSMutableSet" ||
           n == "NSOrderedSet" || n == "NSMutableOrderedSet";
}
bool isDictionaryClass(const std::string& n) {
    return n == "NSDictionary" || n == "NSMutableDictionary";
}

} // namespace

// A later registration under the same name replaces the earlier factory.
void registerCodingClass(std::string name, CodingFactory factory) {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry()[std::move(name)] = std::move(factory);
}

bool isCodingClassRegistered(std::string_view name) {
    std::lock_guard<std::mutex> lock(registryMutex());
    return registry().count(std::string(name)) != 0;
}

// ---- Archiver

struct KeyedArchiver::State {
    // Handed to encodeWithCoder so that the object's encode calls come back into this state.
    KeyedArchiver* owner;
    std::vector<plist_t> objects;    // $objects; slot 0 is "$null"
    std::vector<plist_t> containers; // objects being encoded; [0] is $top
    // Keyed by address, so an object reached twice is archived once and both references share one
    // uid.
    std::unordered_map<const Object*, std::uint64_t> objectUids;
    // The objects on the current encode path; reaching one of them again means a cycle.
    std::unordered_set<const Object*> encoding; // objects whose contents are being encoded
    // Holding a reference keeps each archived object alive, so its address cannot be taken by a
    // different object while the archiver lives.
    std::vector<Ref<Object>> retained;          // keeps identities stable while archiving
    std::unordered_map<std::string, std::uint64_t> stringUids;
    std::unordered_map<std::string, std::uint64_t> classUids;
    // Zero means not made yet. Slot 0 is always "$null", so no NSNull entry can have uid 0.
    std::uint64_t nullUid = 0;
    bool finished = false;

    explicit State(KeyedArchiver* o) : owner(o) {
        objects.push_back(plist_new_string("$null"));
        containers.push_back(plist_new_dict());
    }
    // Reserved slots may still hold nullptr, hence the check. finishEncoding empties both vectors
    // after moving their nodes into the root, so nothing is freed twice.
    ~State() {
        for (plist_t n : objects)
            if (n) plist_free(n);
        for (plist_t n : containers)
            plist_free(n);
    }

    // A node's uid is its index in $objects.
    std::uint64_t add(plist_t node) {
        objects.push_back(node);
        return objects.size() - 1;
    }

    // The placeholder lets a container take its slot before its elements take theirs. The finished
    // node is stored in the slot afterwards.
    std::uint64_t reserve() { return add(nullptr); }

    // Makes one cached class entry per name. Its $classes chain lists the name, then the immutable
    // parent for the two mutable collections, then NSObject, so "NSMutableArray" gives
    // ["NSMutableArray", "NSArray", "NSObject"]. The decoder tries these names when the exact
    // class has no factory.
    std::uint64_t classUid(const std::string& name) {
        auto it = classUids.find(name);
        if (it != classUids.end()) return it->second;
        plist_t c = plist_new_dict();
        plist_t classes = plist_new_array();
        plist_array_append_item(classes, plist_new_string(name.c_str()));
        if (name == "NSMutableArray") plist_array_append_item(classes, plist_new_string("NSArray"));
        if (name == "NSMutableDictionary") plist_array_append_item(classes, plist_new_string("NSDictionary"));
        plist_array_append_item(classes, plist_new_string("NSObject"));
        plist_dict_set_item(c, "$classes", classes);
        plist_dict_set_item(c, "$classname", plist_new_string(name.c_str()));
        std::uint64_t uid = add(c);
        classUids.emplace(name, uid);
        return uid;
    }

    plist_t classedDict(const std::string& className) {
        plist_t d = plist_new_dict();
        plist_dict_set_item(d, "$class", plist_new_uid(classUid(className)));
        return d;
    }

    std::uint64_t nullObjectUid() {
        // Made on first need, then shared by every null element in the archive.
        if (nullUid == 0) nullUid = add(classedDict("NSNull"));
        return nullUid;
    }

    // Container elements cannot be nil: a null Value inside an array or dictionary is the null object.
    std::uint64_t elementUid(const Value& v) {
        std::uint64_t uid = uidFor(v);
        return uid == 0 ? nullObjectUid() : uid;
    }

    // Null answers 0, the "$null" slot. Booleans, numbers and data take a new slot every time,
    // while equal strings share one uid.
    std::uint64_t uidFor(const Value& v) {
        switch (v.type()) {
        case Value::Type::Null:
            return 0;
        case Value::Type::Boolean:
            return add(plist_new_bool(v.boolValue() ? 1 : 0));
        case Value::Type::Integer:
            return add(plist_new_uint(static_cast<std::uint64_t>(v.integerValue())));
        case Value::Type::Real:
            return add(plist_new_real(v.doubleValue()));
        case Value::Type::String: {
            // A string that cannot sit in a property list becomes nil with one log line instead of
            // failing the whole archive.
            if (!propertyListCanHoldString(v.asString())) {
                log("KeyedArchiver: a string that is not UTF-8 text or holds a NUL; archived as nil");
                return 0;
            }
            auto it = stringUids.find(v.asString());
            if (it != stringUids.end()) return it->second;
            std::uint64_t uid = add(plist_new_string(v.asString().c_str()));
            stringUids.emplace(v.asString(), uid);
            return uid;
        }
        case Value::Type::Data: {
            const Bytes& b = v.asData();
            return add(plist_new_data(reinterpret_cast<const char*>(b.data()), b.size()));
        }
        case Value::Type::Date: {
            // A date is stored as an NSDate object holding seconds since the reference date, not
            // as a plist date node.
            std::uint64_t uid = reserve();
            plist_t d = classedDict("NSDate");
            plist_dict_set_item(d, "NS.time", plist_new_real(Date{v.dateValue()}.sinceReferenceDate()));
            objects[uid] = d;
            return uid;
        }
        case Value::Type::Array: {
            std::uint64_t uid = reserve();
            plist_t refs = plist_new_array();
            for (const Value& e : v.asArray())
                plist_array_append_item(refs, plist_new_uid(elementUid(e)));
            plist_t d = classedDict("NSArray");
            plist_dict_set_item(d, "NS.objects", refs);
            objects[uid] = d;
            return uid;
        }
        case Value::Type::Dictionary: {
            std::uint64_t uid = reserve();
            plist_t keys = plist_new_array();
            plist_t values = plist_new_array();
            for (const auto& [key, e] : v.asDictionary()) {
                // Keys go through elementUid as string values, so they share slots with equal
                // strings elsewhere. NS.keys and NS.objects stay aligned by position.
                plist_array_append_item(keys, plist_new_uid(elementUid(Value(key))));
                plist_array_append_item(values, plist_new_uid(elementUid(e)));
            }
            plist_t d = classedDict("NSDictionary");
            plist_dict_set_item(d, "NS.keys", keys);
            plist_dict_set_item(d, "NS.objects", values);
            objects[uid] = d;
            return uid;
        }
        case Value::Type::Object:
            return objectUid(v.object().get());
        }
        // Reached only for a type value outside the listed cases.
        return 0;
    }

    std::uint64_t objectUid(const Object* object) {
        if (!object) return 0;
        std::string name(object->className());
        // Checked before the uid cache, because an object being encoded gets its objectUids entry
        // only after its contents are finished.
        if (encoding.count(object)) {
            // Read back, counted objects holding each other would never be freed.
            log("KeyedArchiver: %s contains itself; the inner reference is archived as nil", name.c_str());
            return 0;
        }
        auto it = objectUids.find(object);
        if (it != objectUids.end()) return it->second;
        const auto* coding = dynamic_cast<const Coding*>(object);
        if (!coding) {
            log("KeyedArchiver: %s does not implement Coding; archived as nil", name.c_str());
            return 0;
        }
        // The slot is reserved first. The object's keys are then collected in a fresh container on
        // top of the stack while encodeWithCoder runs. objectUids is filled only afterwards, so
        // later references reuse the uid.
        std::uint64_t uid = reserve();
        retained.emplace_back(const_cast<Object*>(object));
        encoding.insert(object);
        containers.push_back(plist_new_dict());
        coding->encodeWithCoder(*owner);
        plist_t d = containers.back();
        containers.pop_back();
        encoding.erase(object);
        objectUids.emplace(object, uid);
        // $class is added after the caller's keys; escapeKey keeps those keys from clashing with
        // it.
        plist_dict_set_item(d, "$class", plist_new_uid(classUid(name)));
        objects[uid] = d;
        return uid;
    }

    // Takes the node: one refused after finishEncoding is freed before the assertion throws.
    void put(std::string_view key, plist_t node) {
        if (finished) plist_free(node);
        PLATFORM_ASSERT(!finished, "encoding key \"%.*s\" after finishEncoding", static_cast<int>(key.size()),
                        key.data());
        // Each key goes into the innermost container: $top at the outermost level, or the
        // dictionary of the object whose encodeWithCoder is running.
        plist_dict_set_item(containers.back(), escapeKey(key).c_str(), node);
    }
};

KeyedArchiver::KeyedArchiver() : state_(std::make_unique<State>(this)) {}
KeyedArchiver::~KeyedArchiver() = default;

void KeyedArchiver::encodeValue(const Value& value, std::string_view key) {
    // Checked here as well, because uidFor would add entries to $objects before the check in put
    // runs.
    PLATFORM_ASSERT(!state_->finished, "encoding key \"%.*s\" after finishEncoding",
                    static_cast<int>(key.size()), key.data());
    state_->put(key, plist_new_uid(state_->uidFor(value)));
}

void KeyedArchiver::encodeObject(const Object* object, std::string_view key) {
    PLATFORM_ASSERT(!state_->finished, "encoding key \"%.*s\" after finishEncoding",
                    static_cast<int>(key.size()), key.data());
    state_->put(key, plist_new_uid(state_->objectUid(object)));
}

void KeyedArchiver::encodeBool(bool value, std::string_view key) {
    // These three store their scalar inline in the container rather than as a reference into
    // $objects; the decoder accepts both shapes.
    state_->put(key, plist_new_bool(value ? 1 : 0));
}
void KeyedArchiver::encodeInt(std::int64_t value, std::string_view key) {
    state_->put(key, plist_new_uint(static_cast<std::uint64_t>(value)));
}
void KeyedArchiver::encodeDouble(double value, std::string_view key) {
    state_->put(key, plist_new_real(value));
}

Bytes KeyedArchiver::finishEncoding() {
    PLATFORM_ASSERT(!state_->finished, "finishEncoding called twice");
    // Fails when called from inside an encodeWithCoder, while a nested container is still open.
    PLATFORM_ASSERT(state_->containers.size() == 1, "finishEncoding while an object is being encoded");
    state_->finished = true;
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "$version", plist_new_uint(kArchiveVersion));
    plist_dict_set_item(root, "$archiver", plist_new_string("NSKeyedArchiver"));
    // Ownership of $top and of every object node moves into root here. The vectors are cleared so
    // that ~State does not free these nodes again.
    plist_dict_set_item(root, "$top", state_->containers.front());
    state_->containers.clear();
    plist_t objects = plist_new_array();
    for (plist_t n : state_->objects)
        plist_array_append_item(objects, n);
    state_->objects.clear();
    plist_dict_set_item(root, "$objects", objects);
    // Serialised in binary form; freeing root then releases every node the archiver made.
    Bytes bytes = detail::serializeNode(root, PropertyListFormat::Binary);
    plist_free(root);
    return bytes;
}

// Encodes under the key "root", which is the key unarchiveObjectWithData reads.
Bytes KeyedArchiver::archivedDataWithRootObject(const Value& root) {
    KeyedArchiver archiver;
    archiver.encodeValue(root, "root");
    return archiver.finishEncoding();
}

bool KeyedArchiver::archiveRootObject(const Value& root, const std::string& path) {
    // False when the file cannot be written; the archive is built in memory either way.
    return writeFileAtomically(path, archivedDataWithRootObject(root));
}

// ---- Unarchiver

struct KeyedUnarchiver::State {
    KeyedUnarchiver* owner;
    // Owns the parsed tree. objects and the entries of containers point into it and are valid only
    // while it lives.
    plist_t root = nullptr;
    plist_t objects = nullptr;
    // The number of $objects entries; every uid must be below it.
    std::uint32_t count = 0;
    // The dictionaries being read. [0] is $top, and each decoded object pushes its own while its
    // initWithCoder runs.
    std::vector<plist_t> containers;
    // Finished Coding objects by uid, so shared references resolve to one object. Collections are
    // not cached.
    std::unordered_map<std::uint64_t, Ref<Object>> decoded;
    // The collections on the current decode path, used to detect cycles. A collection shared by
    // two parents is decoded again for each parent.
    std::unordered_set<std::uint64_t> inProgress;
    std::unordered_set<std::uint64_t> objectsInProgress;
    int depth = 0;
    // Values are trees: an archive that shares one array many times over would expand without bound.
    std::size_t budget = 0;
    // Set once the budget runs out; every later decodeValue then answers nil.
    bool exhausted = false;
    // Counts malformed parts met; a collection or object with a malformed part is rejected whole.
    std::size_t errors = 0;

    explicit State(KeyedUnarchiver* o) : owner(o) {}
    ~State() { reset(); }

    // budget and exhausted are not touched here; initForReadingWithData sets them once a new
    // archive is accepted.
    void reset() {
        if (root) plist_free(root);
        root = objects = nullptr;
        count = 0;
        errors = 0;
        containers.clear();
        decoded.clear();
        inProgress.clear();
        objectsInProgress.clear();
        depth = 0;
    }

    plist_t lookup(std::string_view key) const {
        // Before a successful init there is no container, so every key is absent.
        if (containers.empty()) return nullptr;
        return plist_dict_get_item(containers.back(), escapeKey(key).c_str());
    }

    // An entry is either a reference into $objects or a scalar written inline by encodeBool,
    // encodeInt or encodeDouble.
    Value decodeNode(plist_t node) {
        if (!node) return Value();
        std::uint64_t uid;
        if (uidOf(node, uid)) return valueForUid(uid);
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN:
        case PLIST_UINT:
        case PLIST_REAL:
        case PLIST_STRING:
        case PLIST_DATA:
        case PLIST_DATE:
            return scalar(node);
        default:
            log("KeyedUnarchiver: unexpected inline value");
            ++errors;
            return Value();
        }
    }

    Value scalar(plist_t node) {
        std::string problem;
        Value v = detail::valueFromNode(node, 0, &problem);
        // A scalar that converts to null counts as malformed; problem carries the converter's
        // reason when it gives one.
        if (v.isNull()) {
            log("KeyedUnarchiver: the archive holds %s",
                problem.empty() ? "an unreadable value" : problem.c_str());
            return fault();
        }
        return v;
    }

    // Every resolved reference costs one unit, including scalars and repeats of cached objects.
    // The log line is written only once.
    bool spend() {
        if (budget == 0) {
            if (!exhausted) log("KeyedUnarchiver: archive expands beyond its limit; decoding stopped");
            exhausted = true;
            ++errors;
            return false;
        }
        --budget;
        return true;
    }

    // Returns $classname and appends every non-empty name in $classes to fallbacks, in archive
    // order. An out-of-range $class, a class entry that is not a dictionary or a missing
    // $classname answers "".
    std::string classNameOf(plist_t dict, std::vector<std::string>& fallbacks) {
        std::uint64_t classUid;
        if (!uidOf(plist_dict_get_item(dict, "$class"), classUid) || classUid >= count) return std::string();
        plist_t c = plist_array_get_item(objects, static_cast<std::uint32_t>(classUid));
        if (!c || plist_get_node_type(c) != PLIST_DICT) return std::string();
        plist_t classes = plist_dict_get_item(c, "$classes");
        if (classes && plist_get_node_type(classes) == PLIST_ARRAY) {
            std::uint32_t n = plist_array_get_size(classes);
            for (std::uint32_t i = 0; i < n; ++i) {
                std::string s = stringOf(plist_array_get_item(classes, i));
                if (!s.empty()) fallbacks.push_back(std::move(s));
            }
        }
        return stringOf(plist_dict_get_item(c, "$classname"));
    }

    // References in an NS.objects / NS.keys list; false when the list is malformed.
    bool references(plist_t list, std::vector<std::uint64_t>& out) {
        if (!list || plist_get_node_type(list) != PLIST_ARRAY) return false;
        std::uint32_t n = plist_array_get_size(list);
        out.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint64_t uid;
            // One element that is not a reference makes the whole list malformed; out may then
            // hold a partial list.
            if (!uidOf(plist_array_get_item(list, i), uid)) return false;
            out.push_back(uid);
        }
        return true;
    }

    // Logs and counts the fault; answers nil.
    Value fault() {
        ++errors;
        return Value();
    }

    Value valueForUid(std::uint64_t uid) {
        // Zero is nil and costs nothing from the budget.
        if (uid == 0) return Value();
        if (uid >= count) {
            log("KeyedUnarchiver: reference %llu is outside the archive (%u objects)",
                static_cast<unsigned long long>(uid), count);
            return fault();
        }
        if (!spend()) return Value();
        plist_t node = plist_array_get_item(objects, static_cast<std::uint32_t>(uid));
        if (!node) return fault();
        switch (plist_get_node_type(node)) {
        case PLIST_DICT:
            break;
        case PLIST_BOOLEAN:
        case PLIST_UINT:
        case PLIST_REAL:
        case PLIST_STRING:
        case PLIST_DATA:
        case PLIST_DATE:
            // Strings, numbers and data archived as plain $objects entries decode directly.
            return scalar(node);
        default:
            log("KeyedUnarchiver: object %llu has an unexpected type", static_cast<unsigned long long>(uid));
            return fault();
        }
        std::vector<std::string> fallbacks;
        std::string name = classNameOf(node, fallbacks);
        if (name.empty()) {
            log("KeyedUnarchiver: object %llu has no valid class", static_cast<unsigned long long>(uid));
            return fault();
        }
        // NSNull decodes to a null Value and never counts as an error.
        if (name == "NSNull") return Value();
        if (name == "NSDate") {
            plist_t t = plist_dict_get_item(node, "NS.time");
            if (!t || plist_get_node_type(t) != PLIST_REAL) {
                log("KeyedUnarchiver: date %llu has no time", static_cast<unsigned long long>(uid));
                return fault();
            }
            double seconds = 0;
            plist_get_real_val(t, &seconds);
            return Value(Date::fromReferenceDate(seconds));
        }
        if (name == "NSString" || name == "NSMutableString") return decodeWrapped(node, "NS.string", uid);
        if (name == "NSData" || name == "NSMutableData") return decodeWrapped(node, "NS.bytes", uid);
        if (isArrayClass(name) || isDictionaryClass(name)) {
            // inProgress holds only the collections above this one, so meeting one again on its
            // own path is a cycle. depth counts both collections and objects and is limited to 256
            // levels.
            if (depth >= kMaxDepth || inProgress.count(uid)) {
                log("KeyedUnarchiver: collection %llu contains itself or nests too deeply",
                    static_cast<unsigned long long>(uid));
                return fault();
            }
            inProgress.insert(uid);
            ++depth;
            Value v = isArrayClass(name) ? decodeArray(node, uid) : decodeDictionary(node, uid);
            --depth;
            inProgress.erase(uid);
            return v;
        }
        // Any other class name is treated as an object to build through the registry.
        return decodeCodingObject(node, uid, name, fallbacks);
    }

    Value decodeWrapped(plist_t node, const char* key, std::uint64_t uid) {
        Value v = decodeNode(plist_dict_get_item(node, key));
        bool string = std::string_view(key) == "NS.string";
        // NS.string must decode to a string and NS.bytes to data; anything else rejects the whole
        // wrapper.
        if ((string && !v.isString()) || (!string && !v.isData())) {
            log("KeyedUnarchiver: object %llu lacks %s", static_cast<unsigned long long>(uid), key);
            return fault();
        }
        return v;
    }

    Value decodeArray(plist_t node, std::uint64_t uid) {
        std::vector<std::uint64_t> refs;
        if (!references(plist_dict_get_item(node, "NS.objects"), refs)) {
            log("KeyedUnarchiver: array %llu is malformed", static_cast<unsigned long long>(uid));
            return fault();
        }
        Value::Array a;
        a.reserve(refs.size());
        std::size_t before = errors;
        for (std::uint64_t r : refs) {
            a.push_back(valueForUid(r));
            // One faulty element drops the whole array. Null elements (uid 0 or NSNull) stay in
            // place as null values.
            if (errors != before) return Value();
        }
        return Value(std::move(a));
    }

    Value decodeDictionary(plist_t node, std::uint64_t uid) {
        std::vector<std::uint64_t> keys, values;
        if (!references(plist_dict_get_item(node, "NS.keys"), keys) ||
            !references(plist_dict_get_item(node, "NS.objects"), values) || keys.size() != values.size()) {
            log("KeyedUnarchiver: dictionary %llu is malformed", static_cast<unsigned long long>(uid));
            return fault();
        }
        std::size_t before = errors;
        Value::Dictionary d;
        d.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Value key = valueForUid(keys[i]);
            if (errors != before) return Value();
            // A key that is not a string is skipped without counting an error, so the rest of the
            // dictionary still decodes; the value paired with it is never read.
            if (!key.isString()) {
                log("KeyedUnarchiver: dictionary %llu has a key that is not a string; entry skipped",
                    static_cast<unsigned long long>(uid));
                continue;
            }
            Value v = valueForUid(values[i]);
            if (errors != before) return Value();
            d.set(key.asString(), std::move(v));
        }
        return Value(std::move(d));
    }

    Value decodeCodingObject(plist_t node, std::uint64_t uid, const std::string& name,
                             const std::vector<std::string>& fallbacks) {
        // Checked before the cache, because an object enters decoded only after its initWithCoder
        // succeeds.
        if (objectsInProgress.count(uid)) {
            // Counted objects holding each other would never be freed.
            log("KeyedUnarchiver: object %llu of class %s contains itself",
                static_cast<unsigned long long>(uid), name.c_str());
            return fault();
        }
        auto cached = decoded.find(uid);
        if (cached != decoded.end()) return Value(cached->second);
        CodingFactory factory = factoryFor(name);
        // When the exact class has no factory, the names from $classes are tried in archive order.
        for (std::size_t i = 0; !factory && i < fallbacks.size(); ++i)
            factory = factoryFor(fallbacks[i]);
        if (!factory) {
            log("KeyedUnarchiver: cannot decode an object of class %s", name.c_str());
            return fault();
        }
        if (depth >= kMaxDepth) {
            log("KeyedUnarchiver: objects nest too deeply");
            return fault();
        }
        Ref<Object> object = factory();
        auto* coding = dynamic_cast<Coding*>(object.get());
        if (!coding) return fault();
        std::size_t before = errors;
        objectsInProgress.insert(uid);
        containers.push_back(node);
        ++depth;
        // Restores the container stack, the depth and the progress set on every way out, including
        // an exception thrown by initWithCoder.
        struct Pop {
            State* s;
            std::uint64_t uid;
            ~Pop() {
                s->containers.pop_back();
                --s->depth;
                s->objectsInProgress.erase(uid);
            }
        } pop{this, uid};
        // initWithCoder reads its keys through the owner's decode calls, which look them up in
        // node, now at the top of containers.
        if (!coding->initWithCoder(*owner)) {
            log("KeyedUnarchiver: %s rejected its archived contents", name.c_str());
            return fault();
        }
        // The nested decodes have already counted the errors, so this returns nil without fault().
        // The object is not cached, so a later reference builds it again.
        if (errors != before) {
            log("KeyedUnarchiver: %s has malformed contents", name.c_str());
            return Value();
        }
        // Shared, once whole: later references resolve to this one object.
        decoded.emplace(uid, object);
        return Value(object);
    }
};

KeyedUnarchiver::KeyedUnarchiver() : state_(std::make_unique<State>(this)) {}
KeyedUnarchiver::~KeyedUnarchiver() = default;

bool KeyedUnarchiver::initForReadingWithData(const Bytes& data) {
    // Resets first, so a failed call leaves no earlier archive readable.
    state_->reset();
    plist_t root = static_cast<plist_t>(detail::parseNode(data.data(), data.size(), "keyed archive"));
    if (!root) return false;
    // Every refusal after parsing frees root here; on success, state_ takes ownership of it.
    auto fail = [&](const char* why) {
        log("KeyedUnarchiver: data is not a keyed archive (%s)", why);
        plist_free(root);
        return false;
    };
    if (plist_get_node_type(root) != PLIST_DICT) return fail("root is not a dictionary");
    if (stringOf(plist_dict_get_item(root, "$archiver")) != "NSKeyedArchiver") return fail("$archiver");
    plist_t version = plist_dict_get_item(root, "$version");
    // The version is type-checked only; its number is not compared.
    if (!version || plist_get_node_type(version) != PLIST_UINT) return fail("$version");
    plist_t objects = plist_dict_get_item(root, "$objects");
    if (!objects || plist_get_node_type(objects) != PLIST_ARRAY) return fail("$objects");
    plist_t top = plist_dict_get_item(root, "$top");
    if (!top || plist_get_node_type(top) != PLIST_DICT) return fail("$top");
    state_->root = root;
    state_->objects = objects;
    state_->count = plist_array_get_size(objects);
    state_->containers.push_back(top);
    // The budget grows with the size of the archive: for 100 objects it is 65536 + 16 × 100 =
    // 67136 resolutions.
    state_->budget = std::size_t{65536} + std::size_t{16} * state_->count;
    state_->exhausted = false;
    return true;
}

bool KeyedUnarchiver::containsValueForKey(std::string_view key) const {
    // True for any key that is present, even if its value would decode to nil or fail.
    return state_->lookup(key) != nullptr;
}

Value KeyedUnarchiver::decodeValue(std::string_view key) {
    if (state_->exhausted) return Value();
    std::size_t before = state_->errors;
    Value v = state_->decodeNode(state_->lookup(key));
    // Any fault anywhere inside this decode makes the whole answer nil rather than a partial
    // value.
    return state_->errors == before ? v : Value();
}

Ref<Object> KeyedUnarchiver::decodeObject(std::string_view key) {
    return decodeValue(key).object();
}

bool KeyedUnarchiver::decodeBool(std::string_view key) {
    Value v = decodeValue(key);
    // A missing key, a failed decode or a value that is not a number answers false.
    return v.isNumber() && v.boolValue();
}

std::int64_t KeyedUnarchiver::decodeInt64(std::string_view key) {
    Value v = decodeValue(key);
    // A missing key, a failed decode or a value that is not a number answers 0.
    return v.isNumber() ? v.integerValue() : 0;
}

int KeyedUnarchiver::decodeInt(std::string_view key) {
    Value v = decodeValue(key);
    return v.isNumber() ? v.intValue() : 0;
}

double KeyedUnarchiver::decodeDouble(std::string_view key) {
    Value v = decodeValue(key);
    // A missing key, a failed decode or a value that is not a number answers 0.
    return v.isNumber() ? v.doubleValue() : 0;
}

Value KeyedUnarchiver::unarchiveObjectWithData(const Bytes& data) {
    KeyedUnarchiver unarchiver;
    // A one-shot read of the "root" key that archivedDataWithRootObject writes; input that is not
    // a valid keyed archive answers nil.
    if (!unarchiver.initForReadingWithData(data)) return Value();
    return unarchiver.decodeValue("root");
}

Value KeyedUnarchiver::unarchiveObjectWithFile(const std::string& path) {
    std::optional<Bytes> bytes = readFile(path);
    // An unreadable file is logged here and answers nil; bad contents are handled by
    // unarchiveObjectWithData.
    if (!bytes) {
        log("KeyedUnarchiver: cannot read %s", path.c_str());
        return Value();
    }
    return unarchiveObjectWithData(*bytes);
}

} // namespace platform
