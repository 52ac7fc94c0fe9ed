/*
 * Loads the stream-publishing page as a POST whose body carries the session's API key and session
 * key (none when there is no session), the preview flag, the fbconnect success and cancel
 * callbacks, and the four set fields.
 */
#include "social/FBStreamDialog.h"

void FBStreamDialog::load() {
    FBSession* session = this->session();
    loadURL(siteURL(kStreamPath), "POST", {{"display", "touch"}},
            {{"api_key", session ? std::optional<std::string>(session->apiKey()) : std::nullopt},
             {"session_key", session ? session->sessionKey() : std::nullopt},
             {"preview", "1"},
             {"callback", "fbconnect:success"},
             {"cancel", "fbconnect:cancel"},
             {"attachment", attachment_},
             {"action_links", actionLinks_},
             {"target_id", targetId_},
             {"user_message_prompt", userMessagePrompt_}});
}
