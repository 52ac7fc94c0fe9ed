/*
 * Fills in and posts the feed-publishing page. initWithSession sets every field to "", and load
 * builds the POST body from the session and those fields.
 */
#include "social/FacebookStreamDialog.h"

bool FacebookStreamDialog::initWithSession(FBSession* session) {
    if (!FBStreamDialog::initWithSession(session)) return false;
    // Blank instead of unset, so that load always has a text to send for each field once a session
    // key exists.
    setAttachment("");
    setActionLinks("");
    setTargetId("");
    setUserMessagePrompt("");
    return true;
}

void FacebookStreamDialog::load() {
    FBSession* session = this->session();
    const std::string apiKey = session ? session->apiKey() : std::string();
    const std::optional<std::string> sessionKey = session ? session->sessionKey() : std::nullopt;
    Params post{{"api_key", apiKey}};
    // Without a session key, only "api_key" goes in the body, with no preview, callbacks or
    // content fields.
    if (sessionKey) {
        post.insert(post.end(), {{"session_key", sessionKey},
                                 {"preview", "1"},
                                 {"callback", "fbconnect:success"},
                                 {"cancel", "fbconnect:cancel"},
                                 {"attachment", attachment()},
                                 {"action_links", actionLinks()},
                                 {"target_id", targetId()},
                                 {"user_message_prompt", userMessagePrompt()}});
    }
    loadURL(siteURL(kFeedPath), "POST", {{"display", "touch"}}, post);
}
