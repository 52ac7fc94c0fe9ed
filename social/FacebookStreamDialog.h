// The Facebook layer's feed-publishing page, shown by the share button and the share manager: a POST of the
// page with the session, the attachment (compact JSON), action links, target and prompt, each "" until set.
// It is meant for a logged-in user: a session without a session key sends only its API key. Main thread
// only.
#pragma once

#include <string>

#include "social/FBStreamDialog.h"

class FacebookStreamDialog : public FBStreamDialog {
public:
    static constexpr const char* kFeedPath = kStreamPath;

    bool initWithSession(FBSession* session) override;
    void load() override;
};
