/*
 * Implements the reference-holding array on top of the C-style ccArray record. Each operation
 * forwards to a ccArray helper on data_, which this object owns and frees in its destructor. The
 * factories create with adopt and run one initialiser, and each initialiser replaces data_ with a
 * new block. Conversion to and from the platform vector form backs copy and the keyed archiving,
 * which stores the elements as a value array under "nsarray".
 */
#include "engine/CCArray.h"

#include "engine/CCCodingClasses.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

using platform::Object;
using platform::Ref;

Ref<CCArray> CCArray::array() {
    auto a = platform::adopt(new CCArray);
    return a->init() ? a : nullptr;
}

Ref<CCArray> CCArray::arrayWithCapacity(unsigned capacity) {
    auto a = platform::adopt(new CCArray);
    return a->initWithCapacity(capacity) ? a : nullptr;
}

Ref<CCArray> CCArray::arrayWithArray(const CCArray* other) {
    auto a = platform::adopt(new CCArray);
    return a->initWithArray(other) ? a : nullptr;
}

Ref<CCArray> CCArray::arrayWithNSArray(const PlatformArray& other) {
    auto a = platform::adopt(new CCArray);
    return a->initWithNSArray(other) ? a : nullptr;
}

CCArray::CCArray() {
    CCRegisterCodingClasses();
    // Allocating here gives every array a block, so the accessors read data_ without a null check
    // even when no initialiser runs.
    reset(2);
}

CCArray::~CCArray() {
    ccArrayFree(data_);
}

void CCArray::reset(unsigned capacity) {
    ccArray* old = data_;
    // The new block exists before the old one is freed, so data_ never points at freed memory.
    data_ = ccArrayNew(capacity);
    ccArrayFree(old);
}

bool CCArray::init() {
    return initWithCapacity(2);
}

bool CCArray::initWithCapacity(unsigned capacity) {
    reset(capacity);
    return true;
}

bool CCArray::initWithArray(const CCArray* other) {
    // The old block is freed only after the copy, so re-initialising from itself works; a null array
    // counts as empty.
    ccArray* old = data_;
    const ccArray* source = other ? (other == this ? old : other->data_) : nullptr;
    // Capacity equals the source count: an empty or null source asks ccArrayNew for 0.
    data_ = ccArrayNew(source ? source->count : 0);
    if (source) ccArrayAppendArray(data_, source);
    ccArrayFree(old);
    return true;
}

bool CCArray::initWithNSArray(const PlatformArray& other) {
    // The block is sized to the vector first, so the appends that follow need no growth.
    reset(static_cast<unsigned>(other.size()));
    addObjectsFromNSArray(other);
    return true;
}

unsigned CCArray::indexOfObject(const Object* object) const {
    return ccArrayGetIndexOfObject(data_, object);
}

bool CCArray::containsObject(const Object* object) const {
    return ccArrayContainsObject(data_, object);
}

Object* CCArray::objectAtIndex(unsigned index) const {
    // The message carries the array's count, not the index requested.
    if (index >= data_->count)
        throw platform::Exception(
            platform::kRangeException,
            platform::format("index out of range in objectAtIndex(%d)", int(data_->count)));
    return data_->items[index];
}

Object* CCArray::lastObject() const {
    return data_->count > 0 ? data_->items[data_->count - 1] : nullptr;
}

void CCArray::addObject(Object* object) {
    ccArrayAppendObjectWithResize(data_, object);
}

void CCArray::addObjectsFromArray(const CCArray* other) {
    if (other) ccArrayAppendArrayWithResize(data_, other->data_);
}

void CCArray::addObjectsFromNSArray(const PlatformArray& other) {
    // Room for every element is reserved once, which is why the plain, non-resizing append below
    // is enough.
    ccArrayEnsureExtraCapacity(data_, static_cast<uint32_t>(other.size()));
    for (const auto& object : other)
        ccArrayAppendObject(data_, object.get());
}

void CCArray::insertObject(Object* object, unsigned index) {
    ccArrayInsertObjectAtIndex(data_, object, index);
}

void CCArray::removeObjectAtIndex(unsigned index) {
    ccArrayRemoveObjectAtIndex(data_, index);
}

void CCArray::removeObject(const Object* object) {
    ccArrayRemoveObject(data_, object);
}

void CCArray::removeObjectsInArray(const CCArray* other) {
    if (other) ccArrayRemoveArray(data_, other->data_);
}

void CCArray::removeLastObject() {
    // The assert guards the count - 1 below, which would wrap to the largest unsigned value on an
    // empty array.
    PLATFORM_ASSERT(data_->count > 0, "no objects added");
    ccArrayRemoveObjectAtIndex(data_, data_->count - 1);
}

void CCArray::removeAllObjects() {
    ccArrayRemoveAllObjects(data_);
}

void CCArray::fastRemoveObjectAtIndex(unsigned index) {
    ccArrayFastRemoveObjectAtIndex(data_, index);
}

void CCArray::fastRemoveObject(const Object* object) {
    ccArrayFastRemoveObject(data_, object);
}

void CCArray::makeObjectsPerformSelector(const platform::Selector<>& sel) {
    ccArrayMakeObjectsPerformSelector(data_, sel);
}

void CCArray::makeObjectsPerformSelector(const platform::Selector<Object*>& sel, Object* object) {
    ccArrayMakeObjectsPerformSelector(data_, sel, object);
}

CCArray::PlatformArray CCArray::getNSArray() const {
    PlatformArray out;
    out.reserve(data_->count);
    // Each element becomes a Ref, taking one more reference, and the order is kept.
    for (Object* o : *this)
        out.emplace_back(o);
    return out;
}

Ref<CCArray> CCArray::copy() const {
    // Going through the platform vector builds a new block whose capacity equals the count and
    // which holds the same elements.
    return arrayWithNSArray(getNSArray());
}

void CCArray::encodeWithCoder(platform::KeyedArchiver& coder) const {
    platform::Value::Array elements;
    elements.reserve(data_->count);
    // Each element is wrapped in a Ref so the archive value holds a reference; a null element
    // becomes a null Ref.
    for (Object* o : *this)
        elements.emplace_back(Ref<Object>(o));
    coder.encodeValue(platform::Value(std::move(elements)), "nsarray");
}

bool CCArray::initWithCoder(platform::KeyedUnarchiver& coder) {
    platform::Value value = coder.decodeValue("nsarray");
    // Rejecting before data_ is touched leaves the array as it was when the archive is bad.
    if (!value.isArray()) {
        platform::log("CCArray: archive has no element array under \"nsarray\"");
        return false;
    }
    PlatformArray elements;
    elements.reserve(value.asArray().size());
    for (const platform::Value& element : value.asArray()) {
        // A null element travels as the archive's null.
        if (!element.isObject() && !element.isNull()) {
            platform::log("CCArray: archived element is not an object");
            return false;
        }
        elements.push_back(element.object());
    }
    // The old contents are dropped only here, after every element has passed the checks.
    return initWithNSArray(elements);
}
