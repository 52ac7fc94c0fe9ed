/*
 * Runs Twitter sign-in and requests for the app through one shared manager that owns an OAuth
 * engine and is its delegate. Each request kind has one slot made of an identifier and a delegate,
 * except feeds, which are held per lowercased screen name. Starting a request closes that slot's
 * earlier connection. Engine answers and failures come back with the connection identifier and are
 * matched to a slot, which is cleared before its delegate is called. Parsed users go into a
 * case-insensitive cache that expires by age, and finished profile-image loads are broadcast to a
 * bounded list of listeners.
 */
#include "social/TwitterManager.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/View.h"
#include "social/NSString_UUID.h"

using platform::Ref;
using platform::Value;

namespace {

platform::SharedInstance<TwitterManager>& slot() {
    return platform::SharedInstance<TwitterManager>::lasting();
}

// The cast to unsigned char keeps `tolower` defined for bytes above 127.
std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Gives nothing for any non-string value, including a missing key.
std::optional<std::string> stringOrNone(const Value& value) {
    if (!value.isString()) return std::nullopt;
    return value.asString();
}

// Only string identifiers are read, and anything else gives 0, which callers reject as not
// positive.
std::int64_t identifierOf(const Value& value) {
    return value.isString() ? value.integerValue() : 0;
}

} // namespace

// ---- the instance

void TwitterManager::CreateSingleton(const std::string& consumerKey, const std::string& consumerSecret) {
    // The manager is made and given its keys before the slot hands it out.
    slot().get([&] {
        auto manager = platform::make<TwitterManager>();
        manager->initWithConsumerKey(consumerKey, consumerSecret);
        return manager;
    });
}

void TwitterManager::DestroySingleton() {
    slot().purge();
}

TwitterManager* TwitterManager::instance() {
    return slot().existing();
}

// The manager becomes the engine's delegate at once, so all later engine answers arrive at this
// object.
bool TwitterManager::initWithConsumerKey(const std::string& consumerKey, const std::string& consumerSecret) {
    twitterEngine_ = platform::make<QJOAuthTwitterEngine>();
    twitterEngine_->initOAuthWithDelegate(this);
    twitterEngine_->setConsumerSecret(consumerSecret);
    twitterEngine_->setConsumerKey(consumerKey);
    UserInfoCacheUpdateInterval_ = kUserInfoCacheUpdateInterval;
    return true;
}

// Detaches the embedded sign-in view and clears both delegate links, so that no answer arrives at
// a manager being destroyed. Open connections are also closed.
TwitterManager::~TwitterManager() {
    if (ManualLogin_ && ManualLogin_->isViewLoaded()) ManualLogin_->view()->removeFromSuperview();
    if (ManualLogin_) ManualLogin_->setDelegate(nullptr);
    if (twitterEngine_) {
        twitterEngine_->setDelegate(nullptr);
        twitterEngine_->closeAllConnections();
    }
}

// ---- the kept access-token answer (one account)

void TwitterManager::storeCachedTwitterOAuthData(const std::string& data, const std::optional<std::string>&) {
    // Only one account is kept: the username is ignored, and each store overwrites the last one
    // under `kAuthDataKey`.
    auto defaults = platform::UserDefaults::standardUserDefaults();
    defaults->setObject(Value(data), kAuthDataKey);
    defaults->synchronize();
}

std::optional<std::string>
TwitterManager::cachedTwitterOAuthDataForUsername(const std::optional<std::string>&) {
    // This also ignores the username. A missing or non-string stored value gives nothing.
    const Value kept = platform::UserDefaults::standardUserDefaults()->objectForKey(kAuthDataKey);
    return stringOrNone(kept);
}

// ---- signing in and out

void TwitterManager::beginLogin(TwitterLoginDelegate* delegate) {
    // A previous login delegate is replaced without being told. Clearing `UserInfo_` makes
    // `IsLoggedIn` false until sign-in ends.
    LoginDelegate_ = Held<TwitterLoginDelegate>(delegate);
    UserInfo_ = nullptr;
}

void TwitterManager::endLogin(TwitterUserInformation* user, bool result) {
    // The slot is emptied before the call, so a delegate that starts a new login from
    // `LoginComplete` keeps its new slot.
    Held<TwitterLoginDelegate> delegate = std::exchange(LoginDelegate_, {});
    if (delegate) delegate.delegate->LoginComplete(user, result);
}

void TwitterManager::Login(platform::ViewController* presenter, TwitterLoginDelegate* delegate) {
    // Holds a reference for the whole call, so a delegate that drops the shared manager from its
    // callback does not free it mid-method.
    Ref<TwitterManager> keep(this);
    beginLogin(delegate);
    auto controller =
        QJOAuthTwitterController::controllerToEnterCredentialsWithTwitterEngine(twitterEngine_.get(), this);
    // When no sign-in screen is made, the result is settled at once through the normal handler.
    // That handler succeeds only if the engine is already authorized.
    if (!controller) {
        QJOAuthTwitterControllerAuthenticatedWithUsername(nullptr, twitterEngine_->username());
        return;
    }
    PLATFORM_ASSERT(presenter, "Login: the sign-in screen needs a presenting view controller");
    controller->setModalPresentationStyle(platform::ViewController::ModalPresentationStyle::FormSheet);
    presenter->presentModalViewController(controller.get(), true);
}

QJOAuthTwitterController* TwitterManager::ManualLogin(platform::ViewController* host,
                                                      TwitterLoginDelegate* delegate) {
    Ref<TwitterManager> keep(this);
    beginLogin(delegate);
    // An earlier embedded screen is removed from its superview and unhooked before a new one is
    // made, so two sign-in views never coexist.
    if (ManualLogin_) {
        if (ManualLogin_->isViewLoaded()) ManualLogin_->view()->removeFromSuperview();
        ManualLogin_->setDelegate(nullptr);
        ManualLogin_ = nullptr;
    }
    ManualLogin_ =
        QJOAuthTwitterController::controllerToEnterCredentialsWithTwitterEngine(twitterEngine_.get(), this);
    if (!ManualLogin_) {
        QJOAuthTwitterControllerAuthenticatedWithUsername(nullptr, twitterEngine_->username());
        return nullptr;
    }
    // Unlike `Login`, the screen is embedded in the host's view rather than presented. The tag
    // marks it as embedded.
    host->view()->addSubview(ManualLogin_->view());
    ManualLogin_->view()->setTag(QJOAuthTwitterController::kEmbeddedTag);
    return ManualLogin_.get();
}

void TwitterManager::QJOAuthTwitterControllerAuthenticatedWithUsername(
    QJOAuthTwitterController*, const std::optional<std::string>& username) {
    // The screen reports a PIN found even when the access-token exchange failed: nothing was stored, so
    // the sign-in failed.
    if (!twitterEngine_->isAuthorized()) {
        platform::log("Authentication Failed!");
        endLogin(nullptr, false);
        return;
    }
    platform::log("Authenicated for %s", username.value_or("(null)").c_str());
    // The new user record has only the screen name as both name and screen name, no picture and no
    // owner, so its image is never fetched.
    UserInfo_ = platform::make<TwitterUserInformation>();
    UserInfo_->initWithState(username, username, std::nullopt, nullptr);
    endLogin(UserInfo_.get(), true);
}

void TwitterManager::QJOAuthTwitterControllerCanceled(QJOAuthTwitterController*) {
    platform::log("Authentication Canceled.");
    endLogin(nullptr, false);
}

void TwitterManager::QJOAuthTwitterControllerFailed(QJOAuthTwitterController*) {
    platform::log("Authentication Failed!");
    endLogin(nullptr, false);
}

bool TwitterManager::IsLoggedIn() {
    // Both parts are needed: a manager with a user but a cleared token is not logged in, and
    // neither is one that has a token but no user.
    return UserInfo_ && twitterEngine_->isAuthorized();
}

// Clears every request slot without calling its delegate.
void TwitterManager::dropRequests() {
    FeedRequests_.clear();
    SearchIdentifier_.reset();
    SearchDelegate_ = {};
    FollowIdentifier_.reset();
    FollowDelegate_ = {};
    IsFriendIdentifier_.reset();
    IsFriendDelegate_ = {};
    IsFriendScreenName_.clear();
    GetFriendsIdentifier_.reset();
    GetFriendsDelegate_ = {};
    GetFriendsList_.clear();
    SendUpdateIdentifier_.reset();
    SendUpdateDelegate_ = {};
}

void TwitterManager::Logout() {
    Ref<TwitterManager> keep(this);
    // The stored token answer is removed before the engine is reset, so the next launch does not
    // sign in from it again.
    platform::UserDefaults::standardUserDefaults()->removeObjectForKey(kAuthDataKey);
    twitterEngine_->clearAccessToken();
    twitterEngine_->closeAllConnections();
    // Cookie clearing is on only for the `setUsername` call, so later engine calls run with it
    // off.
    twitterEngine_->setClearsCookies(true);
    twitterEngine_->setUsername(std::nullopt, std::nullopt);
    twitterEngine_->setClearsCookies(false);
    LoginDelegate_ = {};
    UserInfo_ = nullptr;
    // The connections are gone: no open request can answer any more.
    dropRequests();
}

// ---- requests

std::string TwitterManager::started(std::string identifier) {
    // A non-empty identifier is the engine's own and is returned unchanged.
    if (!identifier.empty()) return identifier;
    // The engine could not make the request (an address that does not parse): it fails like any other,
    // on the next turn of the loop, so that its delegate is not left waiting for good.
    identifier = stringWithNewUUID();
    Ref<TwitterManager> keep(this);
    // The posted failure carries the same identifier stored in the slot, so `requestFailed` finds
    // and clears that slot and tells its delegate.
    platform::RunLoop::main().perform([keep, identifier] {
        auto error = platform::Error::make(platform::kURLErrorDomain, platform::kURLErrorBadURL,
                                           "The request could not be made");
        keep->requestFailed(identifier, error.get());
    });
    return identifier;
}

void TwitterManager::closeOpen(std::optional<std::string>& identifier) {
    // Closing an earlier connection means its delegate is replaced without being told.
    if (identifier) twitterEngine_->closeConnection(*identifier);
    identifier.reset();
}

void TwitterManager::SendUpdate(const std::string& text, TwitterSendUpdateDelegate* delegate) {
    // If the user is not logged in, this returns without telling the delegate. The same holds for
    // `IsFriend` and `GetFriends`.
    if (!IsLoggedIn()) return;
    closeOpen(SendUpdateIdentifier_);
    SendUpdateDelegate_ = Held<TwitterSendUpdateDelegate>(delegate);
    SendUpdateIdentifier_ = started(twitterEngine_->sendUpdate(text));
}

void TwitterManager::GetFeed(const std::string& screenName, std::uint64_t sinceID, int startingAtPage,
                             int count, TwitterFeedsDelegate* delegate) {
    // Feeds are keyed by lowercased name, so a request for "Alice" replaces an open one for
    // "alice". The replaced delegate is not called.
    const std::string key = lower(screenName);
    if (auto it = FeedRequests_.find(key); it != FeedRequests_.end()) {
        twitterEngine_->closeConnection(it->second->Identifier());
        FeedRequests_.erase(it);
    }
    auto info = platform::make<TwitterMultiFeedInfo>();
    info->initMultiFeed(screenName, sinceID, startingAtPage, count, delegate);
    // The entry is stored before the request starts, so a failure posted by `started` still finds
    // it by identifier.
    FeedRequests_[key] = info;
    info->setIdentifier(
        started(twitterEngine_->getUserTimelineFor(screenName, sinceID, startingAtPage, count)));
}

void TwitterManager::Search(const std::string& query, std::uint64_t sinceID, int startingAtPage, int count,
                            TwitterFeedsDelegate* delegate) {
    // Search and Follow do not check `IsLoggedIn`, so they are sent even when signed out.
    closeOpen(SearchIdentifier_);
    SearchDelegate_ = Held<TwitterFeedsDelegate>(delegate);
    SearchIdentifier_ =
        started(twitterEngine_->getSearchResultsForQuery(query, sinceID, startingAtPage, count));
}

void TwitterManager::IsFriend(const std::string& screenName, TwitterIsFriendDelegate* delegate) {
    if (!IsLoggedIn()) return;
    closeOpen(IsFriendIdentifier_);
    IsFriendDelegate_ = Held<TwitterIsFriendDelegate>(delegate);
    IsFriendScreenName_ = screenName;
    // This asks whether the signed-in user and `screenName` are related. The name is kept so the
    // answer can repeat it.
    IsFriendIdentifier_ = started(twitterEngine_->isUser(UserInfo_->ScreenName(), screenName));
}

void TwitterManager::Follow(const std::string& screenName, TwitterFollowDelegate* delegate) {
    closeOpen(FollowIdentifier_);
    FollowDelegate_ = Held<TwitterFollowDelegate>(delegate);
    FollowIdentifier_ = started(twitterEngine_->enableUpdatesFor(screenName));
}

void TwitterManager::GetFriends(TwitterGetFriendsDelegate* delegate) {
    if (!IsLoggedIn()) return;
    closeOpen(GetFriendsIdentifier_);
    GetFriendsDelegate_ = Held<TwitterGetFriendsDelegate>(delegate);
    // Starts over at page 0 with an empty list, dropping any partly gathered result.
    GetFriendsPageRequested_ = 0;
    GetFriendsList_.clear();
    requestFriendsPage();
}

void TwitterManager::requestFriendsPage() {
    GetFriendsIdentifier_ = started(
        twitterEngine_->getRecentlyUpdatedFriendsFor(UserInfo_->ScreenName(), GetFriendsPageRequested_));
}

// Any filled slot counts, including a sign-in in progress.
bool TwitterManager::AreThereActiveRequests() const {
    return IsLoggingIn() || !FeedRequests_.empty() || SearchIdentifier_ || FollowIdentifier_ ||
           IsFriendIdentifier_ || GetFriendsIdentifier_ || SendUpdateIdentifier_;
}

// ---- answers

Ref<TwitterFeedEntry> TwitterManager::entryFromStatus(const Value& status) {
    // A status is kept only if its text is a string, its user is a dictionary, and both its id and
    // its integer creation time are positive. Otherwise this returns null.
    const Value& text = status["text"];
    const Value& user = status["user"];
    const std::int64_t identifier = identifierOf(status["id_str"]);
    const std::int64_t created = status["created_at"].isInteger() ? status["created_at"].integerValue() : 0;
    if (!text.isString() || !user.isDictionary() || identifier <= 0 || created <= 0) return nullptr;
    // Parsing the author also refreshes the user cache. An author without a screen name gives an
    // empty name, not a skipped entry.
    TwitterUserInformation* author = ParseUserInformation(user, false);
    auto entry = platform::make<TwitterFeedEntry>();
    entry->initWithState(author ? author->ScreenName().value_or("") : "", text.asString(), identifier,
                         platform::Date{static_cast<double>(created)});
    return entry;
}

void TwitterManager::statusesReceived(const Value& statuses, const std::string& identifier) {
    Ref<TwitterManager> keep(this);
    // Feed requests are matched first. Only if none matches is the identifier checked against the
    // send-update slot.
    for (auto it = FeedRequests_.begin(); it != FeedRequests_.end(); ++it) {
        if (it->second->Identifier() != identifier) continue;
        Ref<TwitterMultiFeedInfo> info = it->second;
        TwitterFeedEntries entries;
        for (const Value& status : statuses.asArray()) {
            if (auto entry = entryFromStatus(status)) entries.push_back(entry);
        }
        // The entry is removed by its lowercased name, the same key `GetFeed` used, before the
        // delegate runs, so the delegate can ask again for that name.
        FeedRequests_.erase(lower(info->ScreenName()));
        info->Delegate()->ReceivedFeedEntry(entries, true);
        return;
    }
    if (SendUpdateIdentifier_ == identifier) {
        Ref<TwitterFeedEntry> entry;
        for (const Value& status : statuses.asArray()) {
            // The first status that parses becomes the result. If none parses, the delegate gets
            // null with success still true.
            if ((entry = entryFromStatus(status))) break;
        }
        Held<TwitterSendUpdateDelegate> delegate = std::exchange(SendUpdateDelegate_, {});
        SendUpdateIdentifier_.reset();
        if (delegate) delegate.delegate->SendUpdateComplete(entry.get(), true);
    }
}

void TwitterManager::searchResultsReceived(const Value& results, const std::string& identifier) {
    // Answers for a search that was replaced or dropped are ignored.
    if (SearchIdentifier_ != identifier) return;
    Ref<TwitterManager> keep(this);
    TwitterFeedEntries entries;
    for (const Value& result : results.asArray()) {
        const std::int64_t id = identifierOf(result["id_str"]);
        const std::int64_t created =
            result["created_at"].isInteger() ? result["created_at"].integerValue() : 0;
        // Search results have no user dictionary, so the author comes from "from_user" through
        // `ParseSearchUserInformation`.
        if (!result["text"].isString() || id <= 0 || created <= 0) continue;
        TwitterUserInformation* author = ParseSearchUserInformation(result, false);
        auto entry = platform::make<TwitterFeedEntry>();
        entry->initWithState(author ? author->ScreenName().value_or("") : "", result["text"].asString(), id,
                             platform::Date{static_cast<double>(created)});
        entries.push_back(entry);
    }
    Held<TwitterFeedsDelegate> delegate = std::exchange(SearchDelegate_, {});
    SearchIdentifier_.reset();
    if (delegate) delegate.delegate->ReceivedSearchEntry(entries, true);
}

void TwitterManager::userInfoReceived(const Value& users, const std::string& identifier) {
    Ref<TwitterManager> keep(this);
    if (FollowIdentifier_ == identifier) {
        const Value& user = users.at(0);
        TwitterUserInformation* record = ParseUserInformation(user, false);
        // The reference keeps the cached record alive through the callback even if the cache
        // replaces it meanwhile.
        Ref<TwitterUserInformation> kept(record);
        Held<TwitterFollowDelegate> delegate = std::exchange(FollowDelegate_, {});
        FollowIdentifier_.reset();
        if (delegate) delegate.delegate->FollowResponse(record, user["following"].boolValue(), true);
        return;
    }
    if (GetFriendsIdentifier_ == identifier) {
        bool added = false;
        for (const Value& user : users.asArray()) {
            TwitterUserInformation* record = ParseUserInformation(user, false);
            if (!record || !record->ScreenName()) continue;
            // Friends are keyed by exact screen name, so a name seen on two pages appears once, as
            // its last record.
            auto [it, inserted] =
                GetFriendsList_.insert_or_assign(*record->ScreenName(), Ref<TwitterUserInformation>(record));
            (void)it;
            added = added || inserted;
        }
        // A full page asks for the next one, unless it brought nobody new: a server that repeats its
        // last page would otherwise never end the list.
        if (users.size() > 99 && UserInfo_ && added) {
            ++GetFriendsPageRequested_;
            requestFriendsPage();
            return;
        }
        Held<TwitterGetFriendsDelegate> delegate = std::exchange(GetFriendsDelegate_, {});
        GetFriendsIdentifier_.reset();
        // The gathered list is moved out and the slot emptied before the call, so a new
        // `GetFriends` from the callback starts clean.
        TwitterFriends friends = std::exchange(GetFriendsList_, {});
        if (delegate) delegate.delegate->GetFriendsResponse(friends, true);
    }
}

void TwitterManager::miscInfoReceived(const Value& info, const std::string& identifier) {
    if (IsFriendIdentifier_ != identifier) return;
    Ref<TwitterManager> keep(this);
    // Reads the relation from the answer's first element.
    const bool isFriend = info.at(0)["friends"].boolValue();
    Held<TwitterIsFriendDelegate> delegate = std::exchange(IsFriendDelegate_, {});
    IsFriendIdentifier_.reset();
    const std::string screenName = std::exchange(IsFriendScreenName_, {});
    if (delegate) delegate.delegate->IsFriendResponse(screenName, isFriend, true);
}

void TwitterManager::requestFailed(const std::string& identifier, platform::Error* error) {
    Ref<TwitterManager> keep(this);
    platform::log("Request failed for connectionIdentifier = %s, error = %s (%s)", identifier.c_str(),
                  error ? error->localizedDescription().c_str() : "(null)",
                  error ? error->userInfo().description().c_str() : "(null)");
    // A failed feed is found by identifier, removed, and its delegate told with no entries and
    // false.
    for (auto it = FeedRequests_.begin(); it != FeedRequests_.end(); ++it) {
        if (it->second->Identifier() != identifier) continue;
        Ref<TwitterMultiFeedInfo> info = it->second;
        FeedRequests_.erase(it);
        info->Delegate()->ReceivedFeedEntry({}, false);
        return;
    }
    // An identifier that matches no slot is only logged, which is the case for requests already
    // replaced or dropped.
    if (SearchIdentifier_ == identifier) {
        Held<TwitterFeedsDelegate> delegate = std::exchange(SearchDelegate_, {});
        SearchIdentifier_.reset();
        if (delegate) delegate.delegate->ReceivedSearchEntry({}, false);
    } else if (FollowIdentifier_ == identifier) {
        Held<TwitterFollowDelegate> delegate = std::exchange(FollowDelegate_, {});
        FollowIdentifier_.reset();
        if (delegate) delegate.delegate->FollowResponse(nullptr, false, false);
    } else if (IsFriendIdentifier_ == identifier) {
        Held<TwitterIsFriendDelegate> delegate = std::exchange(IsFriendDelegate_, {});
        IsFriendIdentifier_.reset();
        const std::string screenName = std::exchange(IsFriendScreenName_, {});
        if (delegate) delegate.delegate->IsFriendResponse(screenName, false, false);
    } else if (GetFriendsIdentifier_ == identifier) {
        Held<TwitterGetFriendsDelegate> delegate = std::exchange(GetFriendsDelegate_, {});
        GetFriendsIdentifier_.reset();
        TwitterFriends friends = std::exchange(GetFriendsList_, {});
        if (delegate) delegate.delegate->GetFriendsResponse(friends, false);
    } else if (SendUpdateIdentifier_ == identifier) {
        Held<TwitterSendUpdateDelegate> delegate = std::exchange(SendUpdateDelegate_, {});
        SendUpdateIdentifier_.reset();
        if (delegate) delegate.delegate->SendUpdateComplete(nullptr, false);
    }
}

void TwitterManager::receivedObject(const Value& object, const std::string& identifier) {
    // Objects of other kinds are only logged, and no slot is cleared.
    platform::log("Got an object for %s: %s", identifier.c_str(), object.description().c_str());
}

// ---- users

TwitterUserInformation* TwitterManager::GetUserInformation(const std::string& screenName) const {
    // The lookup is case-insensitive. The pointer stays owned by the cache and is valid only until
    // that record is replaced.
    auto it = UserInfoCache_.find(lower(screenName));
    return it == UserInfoCache_.end() ? nullptr : it->second.get();
}

// Without a string "screen_name", nothing is cached and null is returned.
TwitterUserInformation* TwitterManager::ParseUserInformation(const Value& user, bool forceUpdateCache) {
    const auto screenName = stringOrNone(user["screen_name"]);
    if (!screenName) return nullptr;
    return UpdateUserInformation(stringOrNone(user["name"]), *screenName,
                                 stringOrNone(user["profile_image_url"]), forceUpdateCache);
}

TwitterUserInformation* TwitterManager::ParseSearchUserInformation(const Value& result,
                                                                   bool forceUpdateCache) {
    const auto screenName = stringOrNone(result["from_user"]);
    if (!screenName) return nullptr;
    return UpdateUserInformation(std::nullopt, *screenName, stringOrNone(result["profile_image_url"]),
                                 forceUpdateCache);
}

TwitterUserInformation*
TwitterManager::UpdateUserInformation(const std::optional<std::string>& name, const std::string& screenName,
                                      const std::optional<std::string>& profileImageUrl,
                                      bool forceUpdateCache) {
    const std::string key = lower(screenName);
    std::optional<std::string> keptName = name;
    if (auto it = UserInfoCache_.find(key); it != UserInfoCache_.end()) {
        // The age is absolute, so a clock set backwards cannot make a record look fresh for ever.
        const double age = std::abs(platform::Clock::wallTime() - it->second->CachedTime());
        // A record younger than the interval is returned as it is, even if the new name or picture
        // differs, unless the update is forced.
        if (!forceUpdateCache && age < UserInfoCacheUpdateInterval_) return it->second.get();
        // Search results carry no name, so a refresh from one keeps the earlier name.
        if (!keptName) keptName = it->second->Name();
        UserInfoCache_.erase(it);
    }
    auto record = platform::make<TwitterUserInformation>();
    // The record is given this manager as owner, and its image request, if any, starts at once.
    // `completed` later finds the record by that request.
    record->initWithState(keptName, screenName, profileImageUrl, this);
    UserInfoCache_[key] = record;
    if (UrlCacheRequest* request = record->ProfileImageCacheRequest()) request->SendRequest();
    return record.get();
}

void TwitterManager::AddUserInformationUpdateDelegate(TwitterUserInfoUpdatedDelegate* listener) {
    // The list holds at most `kMaxUserInfoUpdateDelegates`. Extra listeners and repeats are
    // silently ignored.
    if (!listener || NumUserInfoUpdateDelegates_ >= kMaxUserInfoUpdateDelegates) return;
    for (int i = 0; i < NumUserInfoUpdateDelegates_; ++i) {
        if (UserInfoUpdatedDelegates_[i].identity() == listener) return;
    }
    UserInfoUpdatedDelegates_[NumUserInfoUpdateDelegates_++] = listener;
}

void TwitterManager::RemoveUserInformationUpdateDelegate(TwitterUserInfoUpdatedDelegate* listener) {
    if (!listener) return;
    for (int i = 0; i < NumUserInfoUpdateDelegates_; ++i) {
        if (UserInfoUpdatedDelegates_[i].identity() != listener) continue;
        // Later entries shift down one place to keep order, and the freed last slot is cleared.
        for (int j = i; j + 1 < NumUserInfoUpdateDelegates_; ++j)
            UserInfoUpdatedDelegates_[j] = UserInfoUpdatedDelegates_[j + 1];
        UserInfoUpdatedDelegates_[--NumUserInfoUpdateDelegates_] = nullptr;
        return;
    }
}

void TwitterManager::completed(UrlCacheRequest* request, int, UrlCacheState* state, int) {
    // A completion without state changes nothing, and no listener is called.
    if (!state) return;
    Ref<TwitterManager> keep(this);
    Ref<TwitterUserInformation> user;
    // The record is found by comparing image requests. A request belonging to a record that has
    // since been replaced matches nothing.
    for (const auto& [key, record] : UserInfoCache_) {
        if (record->ProfileImageCacheRequest() == request) {
            user = record;
            break;
        }
    }
    if (!user) return;
    // A listener may add or remove listeners from its callback: call those registered now, in order.
    std::vector<Ref<TwitterUserInfoUpdatedDelegate>> listeners;
    for (int i = 0; i < NumUserInfoUpdateDelegates_; ++i) {
        // A listener that went away without removing itself is skipped.
        if (auto alive = UserInfoUpdatedDelegates_[i].lock()) listeners.push_back(alive);
    }
    for (const auto& listener : listeners)
        listener->UserInfoUpdatedDelegate(user.get());
}
