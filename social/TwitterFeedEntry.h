// One status of a timeline or a search, as the Twitter layer hands it out. Immutable; archivable under the
// keys "ScreenName", "Text", "EntryID" and "Date".
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

class TwitterFeedEntry : public platform::Object, public platform::Coding {
public:
    TwitterFeedEntry();
    bool initWithState(std::string screenName, std::string text, std::int64_t entryID, platform::Date date);

    const std::string& ScreenName() const { return ScreenName_; }
    const std::string& Text() const { return Text_; }
    std::int64_t EntryID() const { return EntryID_; }
    platform::Date Date() const { return Date_; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::string_view className() const override { return "TwitterFeedEntry"; }
    // "<screen name> <text> <identifier> <date>".
    std::string description() const;

private:
    std::string ScreenName_, Text_;
    std::int64_t EntryID_ = 0;
    platform::Date Date_;
};
