// One open timeline request of the Twitter manager: what was asked and who gets the answer (held).
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"
#include "social/TwitterManagerDelegates.h"

class TwitterMultiFeedInfo : public platform::Object {
public:
    bool initMultiFeed(std::string screenName, std::uint64_t sinceID, int startingAtPage, int count,
                       TwitterFeedsDelegate* delegate);

    std::uint64_t SinceID() const { return SinceID_; }
    int StartingAtPage() const { return StartingAtPage_; }
    int Count() const { return Count_; }
    const std::string& ScreenName() const { return ScreenName_; }
    const std::string& Identifier() const { return Identifier_; }
    void setIdentifier(std::string identifier) { Identifier_ = std::move(identifier); }
    TwitterFeedsDelegate* Delegate() const { return Delegate_; }

private:
    // 64-bit like the status identifiers it names.
    std::uint64_t SinceID_ = 0;
    int StartingAtPage_ = 0, Count_ = 0;
    std::string ScreenName_, Identifier_;
    TwitterFeedsDelegate* Delegate_ = nullptr;
    platform::Ref<platform::Object> heldDelegate_;
};
