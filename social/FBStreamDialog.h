// Shows the stream-publishing page: a multipart POST carrying the session, the attachment, action links,
// target and prompt (each "" until set). Main thread only.
#pragma once

#include "social/FBDialog.h"

class FBStreamDialog : public FBDialog {
public:
    static constexpr const char* kStreamPath = "/connect/prompt_feed.php";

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
