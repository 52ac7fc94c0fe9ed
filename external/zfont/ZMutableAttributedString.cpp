/*
 * Edits split the runs at the range's ends with rangeOfAttributeRunsForRange, so the range is
 * covered by whole runs, then change the buffer or those runs, shift later run starts by any
 * change in length, and call cleanupAttributesInRange to drop empty runs and merge equal
 * neighbours around the edit. Inserting, appending and replacing all go through
 * replaceCharactersInRange; attribute changes go through editAttributes.
 */
#include "external/zfont/ZMutableAttributedString.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Strings.h"

using platform::Range;
using platform::Ref;
using platform::Value;

Ref<ZAttributedString> ZMutableAttributedString::copy() {
    auto copy = platform::make<ZAttributedString>();
    copy->initWithAttributedString(this);
    return copy;
}

Range ZMutableAttributedString::rangeOfAttributeRunsForRange(Range range) {
    PLATFORM_ASSERT(maxRange(range) <= buffer_.size(), "NSMaxRange(range) <= [_buffer length]");
    std::size_t i = 0;
    // Example: runs at 0 and 10 in 20 units, range {5, 8}: the walk stops at the run at 10, and as
    // 5 is no run start, a run at 5 copying run 0's attributes is inserted. The run before exists,
    // since the first run starts at 0.
    while (i < attributes_.size() && attributes_[i]->index() < range.location)
        ++i;
    std::size_t first = i;
    if (i < attributes_.size() && attributes_[i]->index() == range.location) {
        // A run starts here already.
    } else if (range.location < buffer_.size()) {
        attributes_.insert(
            attributes_.begin() + static_cast<std::ptrdiff_t>(i),
            ZAttributeRun::attributeRunWithIndex(range.location, attributes_[i - 1]->attributes()));
    }
    // At the end of the string no run is made: it would be empty, and edits there go after the last run.

    std::size_t end = maxRange(range);
    if (end < buffer_.size()) {
        // The example's end 13 lies inside the run at 10, so it is split again, giving runs at 0,
        // 5, 10 and 13.
        std::size_t run = indexOfEffectiveAttributeRunForIndex(end);
        if (attributes_[run]->index() != end)
            attributes_.insert(attributes_.begin() + static_cast<std::ptrdiff_t>(run + 1),
                               ZAttributeRun::attributeRunWithIndex(end, attributes_[run]->attributes()));
    }
    std::size_t last = first;
    // The example answers {1, 2}: the runs at 5 and 10. An empty range answers no runs, after any
    // split at its start.
    while (last < attributes_.size() && attributes_[last]->index() < end)
        ++last;
    return Range{first, last - first};
}

void ZMutableAttributedString::cleanupAttributesInRange(Range runs) {
    // From the run before the range through the run after it, where an edit can leave a merge or
    // an empty run.
    std::size_t i = runs.location > 0 ? runs.location - 1 : 0;
    std::size_t last = maxRange(runs); // the run after the range, when there is one
    while (i <= last && i < attributes_.size()) {
        // Empty means the next run starts at this run's index; a lone run is never removed. A run
        // equal to its predecessor is removed because that predecessor then reaches on to the next
        // start.
        bool empty = attributes_.size() > 1 && runEnd(i) <= attributes_[i]->index();
        bool same = i > 0 && attributes_[i]->attributes() == attributes_[i - 1]->attributes();
        if (empty || same) {
            attributes_.erase(attributes_.begin() + static_cast<std::ptrdiff_t>(i));
            // The run after the range moved down one place.
            if (last > 0) --last;
            continue;
        }
        ++i;
    }
}

void ZMutableAttributedString::offsetRunsInRange(Range runs, std::ptrdiff_t offset) {
    for (std::size_t i = runs.location; i < maxRange(runs) && i < attributes_.size(); ++i) {
        const ZAttributeRun* run = attributes_[i].get();
        attributes_[i] = ZAttributeRun::attributeRunWithIndex(
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(run->index()) + offset), run->attributes());
    }
}

void ZMutableAttributedString::replaceCharactersInRange(Range range, std::string_view string) {
    auto plain = platform::make<ZAttributedString>();
    plain->initWithString(string);
    replaceCharactersInRange(range, plain.get());
}

void ZMutableAttributedString::replaceCharactersInRange(Range range, const ZAttributedString* attrString) {
    PLATFORM_ASSERT(attrString != nullptr, "Invalid parameter not satisfying: %s", "attrString != nil");
    // Copied first: the source may be this string.
    std::u16string chars = attrString->utf16String();
    Runs inserted;
    for (const auto& run : attrString->attributes())
        inserted.push_back(run->copy());

    Range runs = rangeOfAttributeRunsForRange(range);
    buffer_.replace(range.location, range.length, chars);
    // Example: "Hello world" with runs at 0 and 6, replacing {6, 5} by a one-run "there!": the run
    // at 6 is erased, the source's run at 0 is inserted and shifted to 6, and later runs would
    // move by 6 - 5 = 1.
    auto at = attributes_.begin() + static_cast<std::ptrdiff_t>(runs.location);
    at = attributes_.erase(at, at + static_cast<std::ptrdiff_t>(runs.length));
    attributes_.insert(at, inserted.begin(), inserted.end());
    offsetRunsInRange(Range{runs.location, inserted.size()}, static_cast<std::ptrdiff_t>(range.location));
    std::size_t after = runs.location + inserted.size();
    offsetRunsInRange(Range{after, attributes_.size() - after},
                      static_cast<std::ptrdiff_t>(chars.size()) - static_cast<std::ptrdiff_t>(range.length));
    // An empty source still brings its one run, which covers no characters and is dropped here as
    // empty.
    cleanupAttributesInRange(Range{runs.location, inserted.size()});
}

void ZMutableAttributedString::insertAttributedString(const ZAttributedString* attrString,
                                                      std::size_t index) {
    replaceCharactersInRange(Range{index, 0}, attrString);
}

void ZMutableAttributedString::appendAttributedString(const ZAttributedString* attrString) {
    replaceCharactersInRange(Range{buffer_.size(), 0}, attrString);
}

void ZMutableAttributedString::deleteCharactersInRange(Range range) {
    Range runs = rangeOfAttributeRunsForRange(range);
    buffer_.erase(range.location, range.length);
    auto at = attributes_.begin() + static_cast<std::ptrdiff_t>(runs.location);
    attributes_.erase(at, at + static_cast<std::ptrdiff_t>(runs.length));
    if (attributes_.empty()) {
        // Nothing is left: the empty string's single run.
        attributes_.push_back(ZAttributeRun::attributeRunWithIndex(0, Attributes()));
        return;
    }
    // Example: runs at 0, 5 and 10 in 15 units, deleting {5, 5} erases the run at 5 and moves the
    // last to 5, where cleanup merges it into run 0 if their attributes are equal.
    offsetRunsInRange(Range{runs.location, attributes_.size() - runs.location},
                      -static_cast<std::ptrdiff_t>(range.length));
    cleanupAttributesInRange(Range{runs.location, 0});
}

void ZMutableAttributedString::setAttributedString(const ZAttributedString* attrString) {
    PLATFORM_ASSERT(attrString != nullptr, "Invalid parameter not satisfying: %s", "attrString != nil");
    assign(*attrString);
}

template <class Edit> void ZMutableAttributedString::editAttributes(Range range, Edit edit) {
    Range runs = rangeOfAttributeRunsForRange(range);
    // After the split each run here lies inside the range, so edits touch exactly its characters.
    for (std::size_t i = runs.location; i < maxRange(runs); ++i)
        edit(attributes_[i]->attributes_);
    cleanupAttributesInRange(runs);
}

void ZMutableAttributedString::setAttributes(const Attributes& attributes, Range range) {
    // Copied before any run changes, so a dictionary taken from one of this string's own runs
    // applies unchanged to every run.
    Attributes copy = attributes;
    editAttributes(range, [&](Attributes& a) { a = copy; });
}

void ZMutableAttributedString::addAttributes(const Attributes& attributes, Range range) {
    Attributes copy = attributes;
    editAttributes(range, [&](Attributes& a) {
        for (const auto& [key, value] : copy)
            a.set(key, value);
    });
}

void ZMutableAttributedString::addAttribute(std::string_view name, const Value& value, Range range) {
    Value copy = value;
    editAttributes(range, [&](Attributes& a) { a.set(std::string(name), copy); });
}

void ZMutableAttributedString::removeAttribute(std::string_view name, Range range) {
    editAttributes(range, [&](Attributes& a) { a.remove(name); });
}
