// The Facebook layer's feed-publishing page, shown by the share button and the share manager: a POST of the
// page with the session, the attachment (compact JSON), action links, target and prompt, each "" until set.
// It is meant for a logged-in user: a session without a session key sends only its API key. Main thread
// only.
#pragma once

#include <string>

#include "social/FBDialog.h"

class FacebookStreamDialog : public FBDialog {
public:
    static constexpr const char* kFeedPath = "/connect/prompt_feed.php";

    bool initWithSession(FBSession* session) override;

    const std::string& attachment() const { return attachment_; }
    void setAttachment(const std::string& value) { attachment_ = value; }
    const std::string& actionLinks() const { return actionLinks_; }
    void setActionLinks(const std::string& value) { actionLinks_ = value; }
    const std::string& targetId() const { return targetId_; }
    void setTargetId(const std::string& value) { targetId_ = value; }
    const std::string& userMessagePrompt() const { return userMessagePrompt_; }
    void setUserMessagePrompt(const std::string& value) { userMessagePrompt_ = value; }

    void load() override;

private:
    std::string attachment_, actionLinks_, targetId_, userMessagePrompt_;
};
