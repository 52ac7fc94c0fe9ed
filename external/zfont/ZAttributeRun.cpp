/*
 * Builds, copies, compares, describes and archives single attribute runs, each a start index plus
 * an attribute dictionary. The factory and copy both go through initWithIndex, so each run holds
 * its own dictionary. Decoding checks the archive's shape first, and fails with a log line instead
 * of asserting.
 */
#include "external/zfont/ZAttributeRun.h"

#include "external/zfont/ZCodingClasses.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

ZAttributeRun::ZAttributeRun() {
    ZRegisterCodingClasses();
}

std::string ZDescribeAttributeValue(const platform::Value& value) {
    return value.isString() ? value.asString() : value.description();
}

platform::Ref<ZAttributeRun> ZAttributeRun::attributeRunWithIndex(std::size_t index,
                                                                  const Attributes& attributes) {
    auto run = platform::make<ZAttributeRun>();
    run->initWithIndex(index, attributes);
    return run;
}

bool ZAttributeRun::init() {
    return initWithIndex(0, Attributes());
}

bool ZAttributeRun::initWithIndex(std::size_t index, const Attributes& attributes) {
    index_ = index;
    attributes_ = attributes;
    return true;
}

bool ZAttributeRun::isEqual(const ZAttributeRun* other) const {
    // A null `other` is never equal; dictionaries compare by value.
    return other && other->index_ == index_ && other->attributes_ == attributes_;
}

platform::Ref<ZAttributeRun> ZAttributeRun::copy() const {
    return attributeRunWithIndex(index_, attributes_);
}

std::string ZAttributeRun::description() const {
    std::string entries;
    for (const auto& [key, value] : attributes_) {
        if (!entries.empty()) entries += ' ';
        // Entries are joined by single spaces as key=value, giving for example
        // "attributes={color=red size=12}".
        entries += key + "=" + ZDescribeAttributeValue(value);
    }
    return platform::format("<%s: %p index=%lu attributes={%s}>", std::string(className()).c_str(),
                            static_cast<const void*>(this), static_cast<unsigned long>(index_),
                            entries.c_str());
}

void ZAttributeRun::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInt(static_cast<std::int64_t>(index_), "index");
    coder.encodeValue(platform::Value(attributes_), "attributes");
}

bool ZAttributeRun::initWithCoder(platform::KeyedUnarchiver& coder) {
    platform::Value index = coder.decodeValue("index");
    platform::Value attributes = coder.decodeValue("attributes");
    // Rejects a missing or negative index, so no negative integer is ever cast to a huge size_t,
    // and rejects attributes that are neither a dictionary nor null.
    if (!index.isInteger() || index.integerValue() < 0 ||
        !(attributes.isDictionary() || attributes.isNull())) {
        platform::log("ZAttributeRun: archive has no valid index or attributes");
        return false;
    }
    return initWithIndex(static_cast<std::size_t>(index.integerValue()), attributes.asDictionary());
}
