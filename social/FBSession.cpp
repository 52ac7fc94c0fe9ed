/*
 * Holds the application key with either a secret or a getSession proxy, plus the signed-in user's
 * id, session key, secret and expiry. It persists these in user defaults under four keys and tells
 * its delegates about login and logout. The first session created becomes the default one, and its
 * destructor clears that default. Requests go through a throttle: within a `kBurstDuration` window
 * that starts with its first request, up to `kMaxBurstRequests` connect at once. Later requests
 * wait in a queue that a timer flushes when the window ends.
 */
#include "social/FBSession.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieStorage.h"
#include "social/FBEndpoints.h"
#include "social/FBRequest.h"

using platform::Ref;
using platform::Value;

namespace {
const char* const kUserIdKey = "FBUserId";
const char* const kSessionKeyKey = "FBSessionKey";
const char* const kSessionSecretKey = "FBSessionSecret";
const char* const kSessionExpiresKey = "FBSessionExpires";

// The default session is not kept alive. The destructor resets it when that session goes away.
FBSession* defaultSession = nullptr;
} // namespace

FBSession* FBSession::session() {
    return defaultSession;
}

void FBSession::setSession(FBSession* session) {
    defaultSession = session;
}

Ref<FBSession> FBSession::sessionForApplication(const std::string& key, const std::string& secret,
                                                FBSessionDelegate* delegate) {
    Ref<FBSession> session = platform::make<FBSession>();
    session->initWithKey(key, secret, std::nullopt);
    session->delegates().addObject(delegate);
    return session;
}

Ref<FBSession> FBSession::sessionForApplicationGetSessionProxy(const std::string& key,
                                                               const std::string& getSessionProxy,
                                                               FBSessionDelegate* delegate) {
    Ref<FBSession> session = platform::make<FBSession>();
    session->initWithKey(key, std::nullopt, getSessionProxy);
    session->delegates().addObject(delegate);
    return session;
}

FBSession::~FBSession() {
    if (requestTimer_) requestTimer_->invalidate();
    if (defaultSession == this) defaultSession = nullptr;
}

bool FBSession::initWithKey(const std::string& key, std::optional<std::string> secret,
                            std::optional<std::string> getSessionProxy) {
    apiKey_ = key;
    apiSecret_ = std::move(secret);
    getSessionProxy_ = std::move(getSessionProxy);
    // Only the first session becomes the default while none is set. Later sessions need
    // `setSession`.
    if (!defaultSession) defaultSession = this;
    return true;
}

std::string FBSession::apiURL() const {
    return FBEndpoints::current().restURL;
}

std::string FBSession::apiSecureURL() const {
    return FBEndpoints::current().secureRestURL;
}

void FBSession::begin(std::uint64_t uid, const std::string& sessionKey,
                      std::optional<std::string> sessionSecret, std::optional<platform::Date> expires) {
    uid_ = uid;
    sessionKey_ = sessionKey;
    sessionSecret_ = std::move(sessionSecret);
    expirationDate_ = expires;
    // `begin` persists the session. `beginWithInfiniteSessionKey` does not save it and sets uid to
    // 0, so `resume` cannot restore it.
    save();
}

void FBSession::beginWithInfiniteSessionKey(const std::string& sessionKey) {
    uid_ = 0;
    sessionKey_ = sessionKey;
    sessionSecret_.reset();
    expirationDate_.reset();
}

bool FBSession::resume() {
    Ref<platform::UserDefaults> defaults = platform::UserDefaults::standardUserDefaults();
    std::int64_t uid = defaults->integerForKey(kUserIdKey);
    // A stored uid must be positive, otherwise there is no saved session.
    if (uid <= 0) return false;
    Value key = defaults->objectForKey(kSessionKeyKey);
    // Without a key there is nothing to sign calls with: not a session.
    if (!key.isString() || key.asString().empty()) return false;
    Value expires = defaults->objectForKey(kSessionExpiresKey);
    // A stored date at or before now counts as expired. A missing date means the session never
    // expires.
    if (expires.isDate() && expires.dateValue() - platform::Clock::wallTime() <= 0) return false;

    uid_ = static_cast<std::uint64_t>(uid);
    sessionKey_ = key.asString();
    Value secret = defaults->objectForKey(kSessionSecretKey);
    sessionSecret_ = secret.isString() ? std::optional<std::string>(secret.asString()) : std::nullopt;
    expirationDate_ =
        expires.isDate() ? std::optional<platform::Date>(platform::Date{expires.dateValue()}) : std::nullopt;
    // The local reference keeps the session alive if a delegate releases it. Iterating over a
    // snapshot lets delegates add or remove themselves during the loop.
    Ref<FBSession> self(this);
    for (auto& delegate : delegates_.snapshot())
        delegate->sessionDidLogin(this, uid_);
    return true;
}

void FBSession::cancelLogin() {
    // A session that is already connected is left alone, and its delegates hear nothing.
    if (isConnected()) return;
    Ref<FBSession> self(this);
    for (auto& delegate : delegates_.snapshot())
        delegate->sessionDidNotLogin(this);
}

void FBSession::logout() {
    // When not connected, only the stored values are cleared, and no delegate is told.
    if (!isConnected()) {
        unsave();
        return;
    }
    Ref<FBSession> self(this);
    for (auto& delegate : delegates_.snapshot())
        delegate->sessionWillLogout(this, uid_);

    // The login site's cookies would sign the next login dialog straight back in.
    if (Ref<platform::URL> site = platform::URL::make(FBEndpoints::current().siteURL)) {
        // Cookies are deleted for both the http and https roots of the site's host.
        for (const std::string& root : {"http://" + site->host() + "/", "https://" + site->host() + "/"}) {
            Ref<platform::URL> url = platform::URL::make(root);
            if (!url) continue;
            platform::CookieStorage* storage = platform::CookieStorage::sharedCookieStorage();
            for (auto& cookie : storage->cookiesForURL(*url))
                storage->deleteCookie(cookie.get());
        }
    }
    // State is cleared only after `sessionWillLogout`, so delegates can still read the uid there.
    uid_ = 0;
    sessionKey_.reset();
    sessionSecret_.reset();
    expirationDate_.reset();
    unsave();
    for (auto& delegate : delegates_.snapshot())
        delegate->sessionDidLogout(this);
}

void FBSession::save() {
    Ref<platform::UserDefaults> defaults = platform::UserDefaults::standardUserDefaults();
    // A uid of 0 removes the key, which makes `resume` refuse the saved values.
    if (uid_)
        defaults->setObject(Value(static_cast<std::int64_t>(uid_)), kUserIdKey);
    else
        defaults->removeObjectForKey(kUserIdKey);
    // Absent values are stored as null values.
    defaults->setObject(sessionKey_ ? Value(*sessionKey_) : Value(), kSessionKeyKey);
    defaults->setObject(sessionSecret_ ? Value(*sessionSecret_) : Value(), kSessionSecretKey);
    defaults->setObject(expirationDate_ ? Value(*expirationDate_) : Value(), kSessionExpiresKey);
    defaults->synchronize();
}

void FBSession::unsave() {
    Ref<platform::UserDefaults> defaults = platform::UserDefaults::standardUserDefaults();
    for (const char* key : {kUserIdKey, kSessionKeyKey, kSessionSecretKey, kSessionExpiresKey})
        defaults->removeObjectForKey(key);
    defaults->synchronize();
}

std::string FBSession::nextCallId() {
    auto now = static_cast<std::int64_t>(std::llround(platform::Clock::wallTime()));
    // The id is the current second, but always at least the last id plus one. For example, calls
    // at 1000.2 and 1000.3 get 1000 and 1001, and a call at 1000.4 then gets 1002.
    lastCallId_ = std::max(now, lastCallId_ + 1);
    return std::to_string(lastCallId_);
}

void FBSession::send(FBRequest* request) {
    performRequest(request, true);
}

bool FBSession::performRequest(FBRequest* request, bool enqueue) {
    double now = platform::Clock::now();
    // The window is measured from its first request and does not slide. Every request inside it is
    // counted, even when it is refused.
    if (lastRequestTime_ && now - *lastRequestTime_ < kBurstDuration) {
        ++requestBurstCount_;
        if (requestBurstCount_ <= kMaxBurstRequests) {
            request->connect();
            return true;
        }
        // The flush passes `enqueue` as false, so a refused request stays at the front of the
        // queue and is not added twice.
        if (enqueue) enqueueRequest(request);
        return false;
    }
    // The first request after a window ends opens a new window with a count of 1.
    requestBurstCount_ = 1;
    lastRequestTime_ = now;
    request->connect();
    return true;
}

void FBSession::enqueueRequest(FBRequest* request) {
    requestQueue_.emplace_back(request);
    startFlushTimer();
}

void FBSession::dequeueRequest(FBRequest* request) {
    // Every queued entry for this request is removed.
    std::erase_if(requestQueue_, [&](const Ref<FBRequest>& r) { return r.get() == request; });
}

void FBSession::startFlushTimer() {
    // Only one flush timer runs at a time.
    if (requestTimer_ && requestTimer_->isValid()) return;
    double start = lastRequestTime_.value_or(platform::Clock::now());
    // The timer fires when the current window ends, and never in the past.
    double interval = std::max(0.0, start + kBurstDuration - platform::Clock::now());
    requestTimer_ =
        platform::RunLoop::main().scheduleTimer(interval, false, this, SEL(FBSession, requestTimerReady));
}

void FBSession::requestTimerReady(platform::Timer*) {
    // The field is cleared first so that a flush that is throttled again can schedule a new timer.
    requestTimer_ = nullptr;
    flushRequestQueue();
}

void FBSession::flushRequestQueue() {
    Ref<FBSession> self(this);
    while (!requestQueue_.empty()) {
        // A request leaves the queue only after it has connected. The flush stops at the first
        // refused request and schedules the next window.
        Ref<FBRequest> request = requestQueue_.front();
        if (!performRequest(request.get(), false)) {
            startFlushTimer();
            return;
        }
        dequeueRequest(request.get());
    }
}
