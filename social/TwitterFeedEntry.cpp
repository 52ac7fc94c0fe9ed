#include "social/TwitterFeedEntry.h"

#include <mutex>

#include "platform/foundation/Strings.h"

// Registers the class for unarchiving under the same name `className` returns. `call_once` makes
// that happen only once, across every thread and every entry made.
TwitterFeedEntry::TwitterFeedEntry() {
    static std::once_flag once;
    std::call_once(once, [] { platform::registerCodingClass<TwitterFeedEntry>("TwitterFeedEntry"); });
}

// Always returns true, and no field is checked.
bool TwitterFeedEntry::initWithState(std::string screenName, std::string text, std::int64_t entryID,
                                     platform::Date date) {
    ScreenName_ = std::move(screenName);
    Text_ = std::move(text);
    EntryID_ = entryID;
    Date_ = date;
    return true;
}

// The keys written here must match those read by `initWithCoder`, or an archived entry comes back
// with empty fields.
void TwitterFeedEntry::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeValue(platform::Value(ScreenName_), "ScreenName");
    coder.encodeValue(platform::Value(Text_), "Text");
    coder.encodeInt(EntryID_, "EntryID");
    coder.encodeValue(platform::Value(Date_), "Date");
}

bool TwitterFeedEntry::initWithCoder(platform::KeyedUnarchiver& coder) {
    // Each field is read by key, so the order of decoding does not need to follow the order of
    // encoding.
    const platform::Value date = coder.decodeValue("Date");
    ScreenName_ = coder.decodeValue("ScreenName").stringValue();
    Text_ = coder.decodeValue("Text").stringValue();
    EntryID_ = coder.decodeInt64("EntryID");
    Date_ = platform::Date{date.dateValue()};
    return true;
}

// The date is printed through `Value`, so its text follows that type's description.
std::string TwitterFeedEntry::description() const {
    return platform::format("%s %s %lld %s", ScreenName_.c_str(), Text_.c_str(),
                            static_cast<long long>(EntryID_), platform::Value(Date_).description().c_str());
}
