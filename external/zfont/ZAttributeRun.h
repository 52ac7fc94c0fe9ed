// One attribute run of an attributed string: the character index (UTF-16 units) where it starts and the
// attributes that hold from there to the next run. Main thread, like the strings that own it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

class ZAttributeRun : public platform::Object, public platform::Coding {
public:
    // The first construction registers the library's archivable classes (ZRegisterCodingClasses).
    ZAttributeRun();

    using Attributes = platform::Value::Dictionary;

    static platform::Ref<ZAttributeRun> attributeRunWithIndex(std::size_t index,
                                                              const Attributes& attributes);

    // Index 0, no attributes.
    bool init();
    // The run keeps its own copy of `attributes`.
    bool initWithIndex(std::size_t index, const Attributes& attributes);

    std::size_t index() const { return index_; }
    const Attributes& attributes() const { return attributes_; }

    // Same index and equal attributes.
    bool isEqual(const ZAttributeRun* other) const;
    // A new run with the same index and its own copy of the attributes.
    platform::Ref<ZAttributeRun> copy() const;
    std::string description() const;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    friend class ZAttributedString;
    friend class ZMutableAttributedString;

    std::size_t index_ = 0;
    Attributes attributes_;
};

// How attribute values are written in descriptions: strings as they are, anything else as the value
// describes itself.
std::string ZDescribeAttributeValue(const platform::Value& value);
