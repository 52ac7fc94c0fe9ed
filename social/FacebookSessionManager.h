// The Facebook layer's sessions: the user's session, made first so that it is the process-wide session the
// login buttons use, and resumed from the user defaults at creation; and an anonymous session, begun on
// the first request made while the user is logged out, with the configured "facebook.infiniteSessionKey".
// Hands out requests bound to whichever session can serve. The credentials come from the server
// configuration ("facebook.apiKey", "facebook.apiSecret", "facebook.sessionProxy"), read at each use.
//
// Ownership: the manager keeps both sessions for the life of the process (the shared instance); the
// requests it answers are the caller's. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "social/FBRequest.h"
#include "social/FBSession.h"

class FacebookSessionManager : public platform::Object, public FBSessionDelegate {
public:
    static FacebookSessionManager* sharedInstance();
    // The instance if there is one; never makes it.
    static FacebookSessionManager* existing();
    // Tests: drops the instance and its sessions.
    static void purgeSharedInstance();

    // Makes and resumes the user session.
    bool init();

    FBSession* session() const { return session_.get(); }
    // Null until the first request made while logged out.
    FBSession* infiniteSession() const { return infiniteSession_.get(); }
    // The user id of the last login reported to the manager; 0 until then.
    std::uint64_t fbuid() const { return fbuid_; }

    // Configuration values; empty text (key, secret) or none when missing.
    std::string apiKey() const;
    std::string apiSecret() const;
    std::optional<std::string> sessionProxy() const;
    std::optional<std::string> infiniteSessionKey() const;

    bool isLogin() const;
    // A request on the user session when it is connected, else on the anonymous session.
    platform::Ref<FBRequest> fbRequestAnySessionWithDelegate(FBRequestDelegate* delegate);

    void sessionDidLogin(FBSession* session, std::uint64_t uid) override;

private:
    platform::Ref<FBSession> session_, infiniteSession_;
    std::uint64_t fbuid_ = 0;
};
