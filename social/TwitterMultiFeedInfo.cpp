/*
 * Records one timeline request's parameters and receiver; the identifier comes later through
 * setIdentifier.
 */
#include "social/TwitterMultiFeedInfo.h"

bool TwitterMultiFeedInfo::initMultiFeed(std::string screenName, std::uint64_t sinceID, int startingAtPage,
                                         int count, TwitterFeedsDelegate* delegate) {
    ScreenName_ = std::move(screenName);
    SinceID_ = sinceID;
    StartingAtPage_ = startingAtPage;
    Count_ = count;
    Delegate_ = delegate;
    // Kept alive only when it is a platform::Object.
    heldDelegate_.reset(dynamic_cast<platform::Object*>(delegate));
    return true;
}
