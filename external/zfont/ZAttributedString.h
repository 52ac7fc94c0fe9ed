// A string with attributes over ranges of its characters, kept as a list of attribute runs.
//
// Characters are counted in UTF-16 units; `string()` converts to UTF-8. There is always at least one run,
// the first starts at 0 (also for an empty string), starts rise strictly and a run reaches to the next
// one's start or to the end. Index errors raise platform::Exception (NSRangeException) with the system's
// reasons; ranges past the end in mutations are assertion failures. Main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "external/zfont/ZAttributeRun.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Range.h"
#include "platform/foundation/Value.h"

// The text colour attribute; the font label fills in white for runs without one when it draws highlighted.
extern const char* const ZForegroundColorAttributeName;

class ZMutableAttributedString;

class ZAttributedString : public platform::Object, public platform::Coding {
public:
    // The first construction registers the library's archivable classes (ZRegisterCodingClasses).
    ZAttributedString();

    using Attributes = platform::Value::Dictionary;
    using Runs = std::vector<platform::Ref<ZAttributeRun>>;
    using AttributesBlock =
        std::function<void(const Attributes& attributes, platform::Range range, bool& stop)>;
    using AttributeBlock =
        std::function<void(const platform::Value& value, platform::Range range, bool& stop)>;

    // Enumeration options, with the platform's values.
    static constexpr unsigned kEnumerationReverse = 2;
    static constexpr unsigned kEnumerationLongestEffectiveRangeNotRequired = 1u << 20;

    // Empty string, no attributes.
    bool init();
    bool initWithString(std::string_view string);
    bool initWithString(std::string_view string, const Attributes& attributes);
    bool initWithAttributedString(const ZAttributedString* attr);

    // An immutable string answers itself; a mutable one a new immutable string of its content.
    virtual platform::Ref<ZAttributedString> copy();
    platform::Ref<ZMutableAttributedString> mutableCopy() const;

    std::string string() const;
    const std::u16string& utf16String() const { return buffer_; }
    const Runs& attributes() const { return attributes_; }
    std::size_t length() const { return buffer_.size(); }

    // A copy of the attributes of the run holding `index`; `effectiveRange` (optional) gets the run's
    // extent. An index not below the length raises.
    Attributes attributesAtIndex(std::size_t index, platform::Range* effectiveRange) const;
    Attributes attributesAtIndex(std::size_t index, platform::Range* longestEffectiveRange,
                                 platform::Range rangeLimit) const;
    // The value of one attribute (null when the run has none).
    platform::Value attribute(std::string_view attributeName, std::size_t index,
                              platform::Range* effectiveRange) const;
    // The range is widened over neighbouring runs with an equal value of the name, within `rangeLimit`.
    platform::Value attribute(std::string_view attributeName, std::size_t index,
                              platform::Range* longestEffectiveRange, platform::Range rangeLimit) const;

    // The block gets each run's attributes and the part of `range` it covers; the empty range at 0 means
    // the whole string. The runs are taken before the first call: ranges reported after the block changed
    // the string are not shifted.
    void enumerateAttributesInRange(platform::Range range, unsigned options,
                                    const AttributesBlock& block) const;
    // Ranges with no value of the name are not reported; equal neighbouring values are reported once over
    // their joined range unless kEnumerationLongestEffectiveRangeNotRequired is given.
    void enumerateAttribute(std::string_view attributeName, platform::Range range, unsigned options,
                            const AttributeBlock& block) const;

    // A new immutable string; a range past the end raises.
    platform::Ref<ZAttributedString> attributedSubstringFromRange(platform::Range range) const;

    bool isEqual(const ZAttributedString* other) const { return isEqualToAttributedString(other); }
    bool isEqualToAttributedString(const ZAttributedString* other) const;
    std::string description() const;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    // The last run starting at or before `index`.
    std::size_t indexOfEffectiveAttributeRunForIndex(std::size_t index) const;
    // Where the run at `run` ends: the next run's start or the end of the string.
    std::size_t runEnd(std::size_t run) const;
    Attributes attributesAtIndex(std::size_t index, platform::Range* effectiveRange,
                                 const std::string* name) const;
    Attributes attributesAtIndex(std::size_t index, platform::Range* longestEffectiveRange,
                                 platform::Range rangeLimit, const std::string* name) const;
    // Copies of `other`'s characters and runs.
    void assign(const ZAttributedString& other);
    // True when the runs keep the invariants for the current buffer.
    bool runsAreValid() const;

    std::u16string buffer_;
    Runs attributes_;
};
