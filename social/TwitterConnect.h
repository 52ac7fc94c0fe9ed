// The Twitter feed screen's settings: the account whose statuses it shows (set before the screen is shown)
// and three settings the screen does not read. One shared instance, made on first use. Main thread.
#pragma once

#include <string>

#include "platform/foundation/Object.h"

class TwitterConnect : public platform::Object {
public:
    static TwitterConnect* sharedInstance();
    // Drops the shared instance (tests).
    static void purgeSharedInstance();

    const std::string& screenName() const { return screenName_; }
    void setScreenName(std::string screenName) { screenName_ = std::move(screenName); }
    const std::string& loginDisclaimer() const { return loginDisclaimer_; }
    void setLoginDisclaimer(std::string text) { loginDisclaimer_ = std::move(text); }
    bool autoFollow() const { return autoFollow_; }
    void setAutoFollow(bool autoFollow) { autoFollow_ = autoFollow; }
    bool multiFeed() const { return multiFeed_; }
    void setMultiFeed(bool multiFeed) { multiFeed_ = multiFeed; }

private:
    std::string screenName_, loginDisclaimer_;
    bool autoFollow_ = false, multiFeed_ = false;
};
