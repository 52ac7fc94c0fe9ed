/*
 * Stores text as UTF-16 units with a sorted vector of attribute runs. Each run's attributes hold
 * from its start up to the next run's start, and the last run's attributes hold to the end of the
 * text. Lookups binary-search for the run covering an index; the range-limited lookups also widen
 * across neighbouring runs that share one attribute's value. Enumeration snapshots the covered
 * runs before calling the block, substrings are cut from a mutable copy, and decoding checks run
 * order before accepting an archive.
 */
#include "external/zfont/ZAttributedString.h"

#include <algorithm>

#include "external/zfont/ZCodingClasses.h"
#include "external/zfont/ZMutableAttributedString.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

using platform::Range;
using platform::Ref;
using platform::Value;

const char* const ZForegroundColorAttributeName = "ZForegroundColorAttributeName";

namespace {

[[noreturn]] void raiseRange(const char* reason) {
    throw platform::Exception(platform::kRangeException, reason);
}

const Value* valueFor(const ZAttributeRun* run, const std::string* name) {
    return run->attributes().find(*name);
}

// No value on both sides counts as equal.
bool sameValue(const Value* a, const Value* b) {
    if (!a || !b) return a == b;
    // Pointer equality skips the value comparison when both sides are the same entry.
    return a == b || *a == *b;
}

} // namespace

ZAttributedString::ZAttributedString() {
    ZRegisterCodingClasses();
}

bool ZAttributedString::init() {
    return initWithString(std::string_view(), Attributes());
}

bool ZAttributedString::initWithString(std::string_view string) {
    return initWithString(string, Attributes());
}

bool ZAttributedString::initWithString(std::string_view string, const Attributes& attributes) {
    buffer_ = platform::utf16FromUtf8(string);
    attributes_.clear();
    // Even an empty string gets one run at index 0; the binary search and runEnd rely on a
    // non-empty vector whose first run starts at 0.
    attributes_.push_back(ZAttributeRun::attributeRunWithIndex(0, attributes));
    return true;
}

bool ZAttributedString::initWithAttributedString(const ZAttributedString* attr) {
    PLATFORM_ASSERT(attr != nullptr, "Invalid parameter not satisfying: %s", "attr != nil");
    assign(*attr);
    return true;
}

void ZAttributedString::assign(const ZAttributedString& other) {
    if (&other == this) return;
    buffer_ = other.buffer_;
    Runs runs;
    runs.reserve(other.attributes_.size());
    // Runs are copied, not shared, so editing one string's runs leaves the other's untouched.
    for (const auto& run : other.attributes_)
        runs.push_back(run->copy());
    attributes_ = std::move(runs);
}

Ref<ZAttributedString> ZAttributedString::copy() {
    // Answers this same object under a new reference; mutableCopy is the method that duplicates.
    return Ref<ZAttributedString>(this);
}

Ref<ZMutableAttributedString> ZAttributedString::mutableCopy() const {
    auto copy = platform::make<ZMutableAttributedString>();
    copy->initWithAttributedString(this);
    return copy;
}

std::string ZAttributedString::string() const {
    return platform::utf8FromUtf16(buffer_);
}

std::size_t ZAttributedString::indexOfEffectiveAttributeRunForIndex(std::size_t index) const {
    std::size_t lo = 0, hi = attributes_.size();
    // Finds the last run whose start is at or below `index`. With starts 0, 5, 9 and index 7:
    // lo=0, hi=3; mid=1 (start 5 < 7) gives lo=1; mid=2 (start 9 > 7) gives hi=2; the loop ends
    // and run 1 is answered. Run 0 is never probed, since every index is at least its start of 0.
    while (lo + 1 < hi) {
        std::size_t mid = (lo + hi) / 2;
        std::size_t start = attributes_[mid]->index();
        if (index < start)
            hi = mid;
        else if (index == start)
            return mid;
        else
            lo = mid;
    }
    return lo;
}

std::size_t ZAttributedString::runEnd(std::size_t run) const {
    return run + 1 < attributes_.size() ? attributes_[run + 1]->index() : buffer_.size();
}

ZAttributedString::Attributes ZAttributedString::attributesAtIndex(std::size_t index, Range* effectiveRange,
                                                                   const std::string*) const {
    // An index equal to the length also raises, so an empty string has no valid index.
    if (index >= buffer_.size()) raiseRange("index beyond range of attributed string");
    std::size_t run = indexOfEffectiveAttributeRunForIndex(index);
    if (effectiveRange) {
        std::size_t start = attributes_[run]->index();
        *effectiveRange = Range{start, runEnd(run) - start};
    }
    return attributes_[run]->attributes();
}

ZAttributedString::Attributes ZAttributedString::attributesAtIndex(std::size_t index,
                                                                   Range* longestEffectiveRange,
                                                                   Range rangeLimit,
                                                                   const std::string* name) const {
    if (index >= buffer_.size()) raiseRange("index beyond range of attributed string");
    if (maxRange(rangeLimit) > buffer_.size()) raiseRange("rangeLimit beyond range of attributed string");
    std::size_t run = indexOfEffectiveAttributeRunForIndex(index);
    if (longestEffectiveRange) {
        std::size_t first = run, last = run;
        // Without a name the range stays the single run at `index`, cut to the limit.
        if (name) {
            const Value* value = valueFor(attributes_[run].get(), name);
            // Widen while the range still reaches past the limit's start (or end) and the value holds.
            while (first > 0 && attributes_[first]->index() > rangeLimit.location &&
                   sameValue(valueFor(attributes_[first - 1].get(), name), value))
                --first;
            // Example: runs start at 0, 4 and 8, with the named value red, red, blue; index 5 and
            // limit {0, 12}. `first` moves from 1 to 0, and `last` stays at 1 because blue
            // differs, giving {0, 8}.
            while (last + 1 < attributes_.size() && attributes_[last + 1]->index() < maxRange(rangeLimit) &&
                   sameValue(valueFor(attributes_[last + 1].get(), name), value))
                ++last;
        }
        std::size_t start = attributes_[first]->index();
        // The joined range is then cut to rangeLimit; with limit {2, 4} in the example, `first`
        // still moves to 0, but the answer is {2, 4}.
        Range found{start, runEnd(last) - start};
        *longestEffectiveRange = platform::intersectionRange(found, rangeLimit);
    }
    // The answer is the dictionary of the run at `index`, not a merge of the joined runs.
    return attributes_[run]->attributes();
}

ZAttributedString::Attributes ZAttributedString::attributesAtIndex(std::size_t index,
                                                                   Range* effectiveRange) const {
    return attributesAtIndex(index, effectiveRange, nullptr);
}

ZAttributedString::Attributes ZAttributedString::attributesAtIndex(std::size_t index,
                                                                   Range* longestEffectiveRange,
                                                                   Range rangeLimit) const {
    return attributesAtIndex(index, longestEffectiveRange, rangeLimit, nullptr);
}

Value ZAttributedString::attribute(std::string_view attributeName, std::size_t index,
                                   Range* effectiveRange) const {
    std::string name(attributeName);
    // The overload this calls ignores the name, so effectiveRange is just the one run; the copied
    // dictionary is then indexed by `name`.
    return attributesAtIndex(index, effectiveRange, &name)[name];
}

Value ZAttributedString::attribute(std::string_view attributeName, std::size_t index,
                                   Range* longestEffectiveRange, Range rangeLimit) const {
    std::string name(attributeName);
    // Here the name drives the widening, so the range extends as far as this one attribute keeps
    // its value.
    return attributesAtIndex(index, longestEffectiveRange, rangeLimit, &name)[name];
}

void ZAttributedString::enumerateAttributesInRange(Range range, unsigned options,
                                                   const AttributesBlock& block) const {
    PLATFORM_ASSERT(maxRange(range) <= buffer_.size(), "NSMaxRange(range) <= [_buffer length]");
    // The empty range at 0 stands for the whole string; other empty ranges cover nothing.
    bool whole = range.location == 0 && range.length == 0;
    // Example: {0, 0} on a 10-unit string becomes {0, 10}, while {3, 0} visits nothing.
    if (whole)
        range.length = buffer_.size();
    else if (range.length == 0)
        return;
    struct Part {
        Ref<ZAttributeRun> run;
        Range range;
    };
    // Taken first, so a block that edits the string cannot pull runs from under the walk.
    std::vector<Part> parts;
    std::size_t end = maxRange(range);
    std::size_t first = indexOfEffectiveAttributeRunForIndex(range.location);
    for (std::size_t i = first; i < attributes_.size(); ++i) {
        std::size_t start = attributes_[i]->index();
        // The run containing range.location is always taken; later runs stop at the first one
        // starting at or past the end.
        if (i > first && start >= end) break;
        // Each part is its run cut to the range: a run spanning 2 to 8 with range {4, 10} gives
        // {4, 4}.
        std::size_t from = std::max(range.location, start);
        std::size_t to = std::min(runEnd(i), end);
        parts.push_back({attributes_[i], Range{from, to - from}});
    }
    if (options & kEnumerationReverse) std::reverse(parts.begin(), parts.end());
    bool stop = false;
    for (const Part& part : parts) {
        block(part.run->attributes(), part.range, stop);
        if (stop) break;
    }
}

void ZAttributedString::enumerateAttribute(std::string_view attributeName, Range range, unsigned options,
                                           const AttributeBlock& block) const {
    std::string name(attributeName);
    // Without joining, each run holding the attribute is reported by itself, and runs without it
    // are skipped.
    if (options & kEnumerationLongestEffectiveRangeNotRequired) {
        enumerateAttributesInRange(range, options, [&](const Attributes& attributes, Range part, bool& stop) {
            if (const Value* value = attributes.find(name)) block(*value, part, stop);
        });
        return;
    }
    // Equal neighbouring values are joined; a change of value or a run without one reports what is open.
    bool open = false, stopped = false;
    Value openValue;
    Range openRange;
    // Reports the open span once and closes it. A stop from the block is kept in `stopped`,
    // because the walk's own stop flag is not in scope here.
    auto flush = [&] {
        if (!open) return;
        open = false;
        bool stop = false;
        block(openValue, openRange, stop);
        if (stop) stopped = true;
    };
    enumerateAttributesInRange(range, options, [&](const Attributes& attributes, Range part, bool& stop) {
        const Value* value = attributes.find(name);
        if (open && value && *value == openValue) {
            // Using min and max makes joining work in reverse order too, where the new part lies
            // before the open span.
            std::size_t start = std::min(openRange.location, part.location);
            std::size_t end = std::max(maxRange(openRange), maxRange(part));
            openRange = Range{start, end - start};
            return;
        }
        // A different value, or no value, closes the open span before anything new opens.
        flush();
        if (stopped) {
            stop = true;
            return;
        }
        if (value) {
            open = true;
            openValue = *value;
            openRange = part;
        }
    });
    // The last open span is reported after the walk, unless the block already asked to stop.
    if (!stopped) flush();
}

Ref<ZAttributedString> ZAttributedString::attributedSubstringFromRange(Range range) const {
    // Example: range {2, 3} on a 10-unit string first deletes {0, 2}, leaving 8 units, then {3,
    // 5}, leaving the 3 units that began at 2.
    if (maxRange(range) > buffer_.size()) raiseRange("range was outisde of the attributed string");
    auto copy = mutableCopy();
    copy->deleteCharactersInRange(Range{0, range.location});
    copy->deleteCharactersInRange(Range{range.length, copy->length() - range.length});
    return copy->copy();
}

bool ZAttributedString::isEqualToAttributedString(const ZAttributedString* other) const {
    if (!other) return false;
    if (other == this) return true;
    // Equal text and attributes split into runs differently compare unequal, since runs are
    // compared one by one.
    if (other->buffer_ != buffer_ || other->attributes_.size() != attributes_.size()) return false;
    for (std::size_t i = 0; i < attributes_.size(); ++i)
        if (!attributes_[i]->isEqual(other->attributes_[i].get())) return false;
    return true;
}

std::string ZAttributedString::description() const {
    std::string out;
    auto piece = [&](const std::string& text) {
        if (!out.empty()) out += ' ';
        out += text;
    };
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        std::string entries;
        for (const auto& [key, value] : attributes_[i]->attributes()) {
            if (!entries.empty()) entries += ", ";
            entries += key + ": " + ZDescribeAttributeValue(value);
        }
        piece("{" + entries + "}");
        // Start and end are clamped to the buffer; a run whose span is empty after clamping prints
        // only its attributes.
        std::size_t start = std::min(attributes_[i]->index(), buffer_.size());
        std::size_t end = std::max(start, std::min(runEnd(i), buffer_.size()));
        if (end > start) piece("\"" + platform::utf8FromUtf16(buffer_.substr(start, end - start)) + "\"");
    }
    return out;
}

void ZAttributedString::encodeWithCoder(platform::KeyedArchiver& coder) const {
    // The text is archived as UTF-8, and each run as an archived object, in order.
    coder.encodeValue(Value(string()), "buffer");
    Value::Array runs;
    for (const auto& run : attributes_)
        runs.push_back(Value(run));
    coder.encodeValue(Value(std::move(runs)), "attributes");
}

bool ZAttributedString::runsAreValid() const {
    // The rules every lookup depends on: the first run starts at 0, starts rise strictly, and
    // every later start lies inside the buffer.
    if (attributes_.empty() || attributes_[0]->index() != 0) return false;
    for (std::size_t i = 1; i < attributes_.size(); ++i) {
        if (!attributes_[i] || attributes_[i]->index() <= attributes_[i - 1]->index()) return false;
        if (attributes_[i]->index() >= buffer_.size()) return false;
    }
    return true;
}

bool ZAttributedString::initWithCoder(platform::KeyedUnarchiver& coder) {
    Value buffer = coder.decodeValue("buffer");
    Value runs = coder.decodeValue("attributes");
    if (!buffer.isString() || !runs.isArray()) {
        platform::log("%s: archive has no buffer or attributes", std::string(className()).c_str());
        return false;
    }
    buffer_ = platform::utf16FromUtf8(buffer.asString());
    attributes_.clear();
    for (const Value& v : runs.asArray()) {
        Ref<ZAttributeRun> run = v.objectAs<ZAttributeRun>();
        if (!run) {
            platform::log("%s: archive holds an attribute run that is not one",
                          std::string(className()).c_str());
            return false;
        }
        // Each decoded run is copied, so the string holds runs that no other decoded object
        // shares.
        attributes_.push_back(run->copy());
    }
    if (!runsAreValid()) {
        platform::log("%s: archived attribute runs do not fit the string", std::string(className()).c_str());
        // Both are cleared, so no half-read text or runs remain after a false answer.
        buffer_.clear();
        attributes_.clear();
        return false;
    }
    return true;
}
