// An attributed string that can be edited. Every operation leaves the runs normalised: around the edited
// place no run is empty and no two neighbours have equal attributes. Ranges are in UTF-16 units and must
// end within the string (an assertion otherwise). Main thread.
#pragma once

#include "external/zfont/ZAttributedString.h"

class ZMutableAttributedString : public ZAttributedString {
public:
    // A new immutable string of the content.
    platform::Ref<ZAttributedString> copy() override;

    void replaceCharactersInRange(platform::Range range, std::string_view string);
    void replaceCharactersInRange(platform::Range range, const ZAttributedString* attrString);
    void insertAttributedString(const ZAttributedString* attrString, std::size_t index);
    void appendAttributedString(const ZAttributedString* attrString);
    void deleteCharactersInRange(platform::Range range);
    void setAttributedString(const ZAttributedString* attrString);

    void setAttributes(const Attributes& attributes, platform::Range range);
    void addAttributes(const Attributes& attributes, platform::Range range);
    void addAttribute(std::string_view name, const platform::Value& value, platform::Range range);
    void removeAttribute(std::string_view name, platform::Range range);

private:
    // Splits the runs at the range's ends and answers the runs it covers (first run, number of runs).
    platform::Range rangeOfAttributeRunsForRange(platform::Range range);
    // Removes empty runs and merges equal neighbours from the run before `runs` to the run after it.
    void cleanupAttributesInRange(platform::Range runs);
    void offsetRunsInRange(platform::Range runs, std::ptrdiff_t offset);
    template <class Edit> void editAttributes(platform::Range range, Edit edit);
};
