// One row of the Twitter feed screen: a status and the height its text measures, in points.
#pragma once

#include "platform/foundation/Object.h"
#include "social/TwitterFeedEntry.h"

class TwitterTweetInfo : public platform::Object {
public:
    bool initWithTwitterFeedEntry(TwitterFeedEntry* entry, float textHeight) {
        FeedEntry_.reset(entry);
        TextHeight_ = textHeight;
        return true;
    }
    TwitterFeedEntry* FeedEntry() const { return FeedEntry_.get(); }
    float TextHeight() const { return TextHeight_; }

private:
    platform::Ref<TwitterFeedEntry> FeedEntry_;
    float TextHeight_ = 0;
};
