// A Facebook application session: the API key with the application secret or a session proxy, and once a
// user signed in, the user's id, session key, secret and expiry, kept in the user defaults so that a later
// launch resumes. Tells its delegates of sign-in and sign-out, and throttles calls: at most three start in
// a burst of 2 s (platform::Clock's monotonic time) from the burst's first call; the rest wait in a queue,
// oldest first, that a main-loop timer flushes.
//
// Ownership: the delegates are not kept (zeroing weak references); queued requests are kept until they
// start or are cancelled. The default session is not kept either: the first session made becomes it and a
// destroyed default clears it. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "social/CreateNonRetainingArray.h"
#include "social/FBRequest.h"

class FBSession;

// The implementer derives from platform::Object.
class FBSessionDelegate {
public:
    virtual ~FBSessionDelegate() = default;
    virtual void sessionDidLogin(FBSession* session, std::uint64_t uid) = 0;
    virtual void sessionDidNotLogin(FBSession*) {}
    virtual void sessionWillLogout(FBSession*, std::uint64_t /*uid*/) {}
    virtual void sessionDidLogout(FBSession*) {}
};

class FBSession : public platform::Object {
public:
    static constexpr int kMaxBurstRequests = 3;
    static constexpr double kBurstDuration = 2.0;

    static FBSession* session();
    static void setSession(FBSession* session);
    static platform::Ref<FBSession> sessionForApplication(const std::string& key, const std::string& secret,
                                                          FBSessionDelegate* delegate);
    static platform::Ref<FBSession> sessionForApplicationGetSessionProxy(const std::string& key,
                                                                         const std::string& getSessionProxy,
                                                                         FBSessionDelegate* delegate);

    FBSession() = default;
    ~FBSession() override;
    bool initWithKey(const std::string& key, std::optional<std::string> secret,
                     std::optional<std::string> getSessionProxy);

    FBNonRetainingArray<FBSessionDelegate>& delegates() { return delegates_; }
    const std::string& apiKey() const { return apiKey_; }
    const std::optional<std::string>& apiSecret() const { return apiSecret_; }
    const std::optional<std::string>& getSessionProxy() const { return getSessionProxy_; }
    std::uint64_t uid() const { return uid_; }
    const std::optional<std::string>& sessionKey() const { return sessionKey_; }
    const std::optional<std::string>& sessionSecret() const { return sessionSecret_; }
    // Unix seconds; none = never expires.
    std::optional<platform::Date> expirationDate() const { return expirationDate_; }
    bool isConnected() const { return sessionKey_.has_value(); }
    std::string apiURL() const;
    std::string apiSecureURL() const;

    // Stores and saves them; tells no delegate.
    void begin(std::uint64_t uid, const std::string& sessionKey, std::optional<std::string> sessionSecret,
               std::optional<platform::Date> expires);
    void beginWithInfiniteSessionKey(const std::string& sessionKey);
    // Restores a saved session (a positive uid, a session key, an expiry in the future or none) and tells
    // every delegate `sessionDidLogin`; false, with nothing changed, otherwise.
    bool resume();
    void cancelLogin();
    void logout();
    void save();
    void unsave();

    // The call id for a new call: now in whole seconds, but always above the last one given.
    std::string nextCallId();

    void send(FBRequest* request);
    // True when the request was started now; otherwise, with `enqueue`, it waits in the queue.
    bool performRequest(FBRequest* request, bool enqueue);
    void enqueueRequest(FBRequest* request);
    // Takes a waiting request out of the queue (a cancelled one must not go out later).
    void dequeueRequest(FBRequest* request);
    std::size_t queuedRequestCount() const { return requestQueue_.size(); }

private:
    void startFlushTimer();
    void requestTimerReady(platform::Timer*);
    void flushRequestQueue();

    FBNonRetainingArray<FBSessionDelegate> delegates_ = CreateNonRetainingArray<FBSessionDelegate>();
    std::string apiKey_;
    std::optional<std::string> apiSecret_, getSessionProxy_;
    std::uint64_t uid_ = 0;
    std::optional<std::string> sessionKey_, sessionSecret_;
    std::optional<platform::Date> expirationDate_;
    std::vector<platform::Ref<FBRequest>> requestQueue_;
    std::optional<double> lastRequestTime_;
    int requestBurstCount_ = 0;
    platform::Ref<platform::Timer> requestTimer_;
    std::int64_t lastCallId_ = 0;
};
