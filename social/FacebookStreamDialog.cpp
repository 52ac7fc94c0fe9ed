#include "social/FacebookStreamDialog.h"

bool FacebookStreamDialog::initWithSession(FBSession* session) {
    if (!FBDialog::initWithSession(session)) return false;
    attachment_.clear();
    actionLinks_.clear();
    targetId_.clear();
    userMessagePrompt_.clear();
    return true;
}

void FacebookStreamDialog::load() {
    FBSession* session = this->session();
    const std::string apiKey = session ? session->apiKey() : std::string();
    const std::optional<std::string> sessionKey = session ? session->sessionKey() : std::nullopt;
    Params post{{"api_key", apiKey}};
    if (sessionKey) {
        post.insert(post.end(), {{"session_key", sessionKey},
                                 {"preview", "1"},
                                 {"callback", "fbconnect:success"},
                                 {"cancel", "fbconnect:cancel"},
                                 {"attachment", attachment_},
                                 {"action_links", actionLinks_},
                                 {"target_id", targetId_},
                                 {"user_message_prompt", userMessagePrompt_}});
    }
    loadURL(siteURL(kFeedPath), "POST", {{"display", "touch"}}, post);
}
