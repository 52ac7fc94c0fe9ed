// The Twitter layer the rest of the system talks to: one process-wide instance over an OAuth engine. It
// signs in (the sign-in screen presented modally, or embedded in a host controller's view), signs out,
// sends status updates, reads a user's timeline, searches, checks and makes friendships and lists the
// signed-in user's friends, each answered through a small delegate interface of its own
// (TwitterManagerDelegates.h). The access-token answer is kept in the user defaults under "authData" (one
// account) and never logged. Users are cached by lowercased screen name for a day, their pictures fetched
// through cached requests; listeners hear when a picture arrives.
//
// Each request kind has at most one open request (timelines: one per screen name, letter case aside); a
// new one closes the older without a callback. An open request ends with exactly one callback. Main
// thread only; created once at launch.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "ClassesUIKit/UrlCacheRequestDelegate.h"
#include "social/QJOAuthTwitterController.h"
#include "social/QJOAuthTwitterEngine.h"
#include "social/TwitterManagerDelegates.h"
#include "social/TwitterMultiFeedInfo.h"

class TwitterManager : public platform::Object,
                       public QJTwitterEngineDelegate,
                       public QJOAuthTwitterEngineDelegate,
                       public QJOAuthTwitterControllerDelegate,
                       public UrlCacheRequestDelegate {
public:
    static constexpr const char* kAuthDataKey = "authData";
    static constexpr int kMaxUserInfoUpdateDelegates = 16;
    static constexpr double kUserInfoCacheUpdateInterval = 86400; // seconds

    // Makes the instance unless there is one.
    static void CreateSingleton(const std::string& consumerKey, const std::string& consumerSecret);
    static void DestroySingleton();
    // Null before CreateSingleton.
    static TwitterManager* instance();

    TwitterManager() = default;
    ~TwitterManager() override;
    bool initWithConsumerKey(const std::string& consumerKey, const std::string& consumerSecret);

    QJOAuthTwitterEngine* twitterEngine() const { return twitterEngine_.get(); }
    TwitterUserInformation* UserInfo() const { return UserInfo_.get(); }
    QJOAuthTwitterController* ManualLogin() const { return ManualLogin_.get(); }
    const std::map<std::string, platform::Ref<TwitterUserInformation>>& UserInfoCache() const {
        return UserInfoCache_;
    }
    double UserInfoCacheUpdateInterval() const { return UserInfoCacheUpdateInterval_; }

    // ---- signing in
    // Presents the sign-in screen modally over `presenter`, or completes at once when the engine is
    // authorised (from "authData" after a restart).
    void Login(platform::ViewController* presenter, TwitterLoginDelegate* delegate);
    // Adds the sign-in screen's view into `host`'s view (tag 1) and answers its controller; null when none
    // was needed (the sign-in completed at once).
    QJOAuthTwitterController* ManualLogin(platform::ViewController* host, TwitterLoginDelegate* delegate);
    // Forgets the account, closes every connection and drops every open request without callbacks.
    void Logout();
    bool IsLoggedIn();
    bool IsLoggingIn() const { return static_cast<bool>(LoginDelegate_); }

    // ---- requests. SendUpdate, IsFriend and GetFriends do nothing (no callback) while signed out.
    void SendUpdate(const std::string& text, TwitterSendUpdateDelegate* delegate);
    void GetFeed(const std::string& screenName, std::uint64_t sinceID, int startingAtPage, int count,
                 TwitterFeedsDelegate* delegate);
    void Search(const std::string& query, std::uint64_t sinceID, int startingAtPage, int count,
                TwitterFeedsDelegate* delegate);
    void IsFriend(const std::string& screenName, TwitterIsFriendDelegate* delegate);
    void Follow(const std::string& screenName, TwitterFollowDelegate* delegate);
    void GetFriends(TwitterGetFriendsDelegate* delegate);
    int GetNumberOfActiveFeedRequests() const { return static_cast<int>(FeedRequests_.size()); }
    bool AreThereActiveRequests() const;

    // ---- users
    TwitterUserInformation* GetUserInformation(const std::string& screenName) const;
    // Null and already registered listeners are ignored, and any beyond 16. Not held.
    void AddUserInformationUpdateDelegate(TwitterUserInfoUpdatedDelegate* listener);
    void RemoveUserInformationUpdateDelegate(TwitterUserInfoUpdatedDelegate* listener);
    TwitterUserInformation* ParseUserInformation(const platform::Value& user, bool forceUpdateCache);
    TwitterUserInformation* ParseSearchUserInformation(const platform::Value& result, bool forceUpdateCache);
    // The cached record, made anew (its picture requested) when missing, a day old or forced.
    TwitterUserInformation* UpdateUserInformation(const std::optional<std::string>& name,
                                                  const std::string& screenName,
                                                  const std::optional<std::string>& profileImageUrl,
                                                  bool forceUpdateCache);

    // ---- engine callbacks
    void statusesReceived(const platform::Value& statuses, const std::string& identifier) override;
    void searchResultsReceived(const platform::Value& results, const std::string& identifier) override;
    void userInfoReceived(const platform::Value& users, const std::string& identifier) override;
    void miscInfoReceived(const platform::Value& info, const std::string& identifier) override;
    void requestFailed(const std::string& identifier, platform::Error* error) override;
    void receivedObject(const platform::Value& object, const std::string& identifier) override;
    void storeCachedTwitterOAuthData(const std::string& data,
                                     const std::optional<std::string>& username) override;
    std::optional<std::string> cachedTwitterOAuthDataForUsername(const std::optional<std::string>&) override;

    // ---- sign-in screen callbacks
    void
    QJOAuthTwitterControllerAuthenticatedWithUsername(QJOAuthTwitterController* controller,
                                                      const std::optional<std::string>& username) override;
    void QJOAuthTwitterControllerFailed(QJOAuthTwitterController* controller) override;
    void QJOAuthTwitterControllerCanceled(QJOAuthTwitterController* controller) override;

    // ---- picture requests
    void completed(UrlCacheRequest* request, int resultCode, UrlCacheState* state, int level) override;

private:
    // A receiver held until its answer: the interface to call and the object that keeps it alive.
    template <class D> struct Held {
        D* delegate = nullptr;
        platform::Ref<platform::Object> keep;
        Held() = default;
        explicit Held(D* d) : delegate(d), keep(dynamic_cast<platform::Object*>(d)) {}
        explicit operator bool() const { return delegate != nullptr; }
    };

    void beginLogin(TwitterLoginDelegate* delegate);
    void endLogin(TwitterUserInformation* user, bool result);
    // `identifier`, or for a request the engine could not make, a new one whose failure is queued.
    std::string started(std::string identifier);
    void closeOpen(std::optional<std::string>& identifier);
    void requestFriendsPage();
    void dropRequests();
    // The status's entry when it has text, a user, an identifier and a date; null otherwise.
    platform::Ref<TwitterFeedEntry> entryFromStatus(const platform::Value& status);

    platform::Ref<QJOAuthTwitterEngine> twitterEngine_;
    Held<TwitterLoginDelegate> LoginDelegate_;
    platform::Ref<TwitterUserInformation> UserInfo_;
    platform::Ref<QJOAuthTwitterController> ManualLogin_;
    std::map<std::string, platform::Ref<TwitterMultiFeedInfo>> FeedRequests_;
    std::optional<std::string> SearchIdentifier_;
    Held<TwitterFeedsDelegate> SearchDelegate_;
    std::optional<std::string> FollowIdentifier_;
    Held<TwitterFollowDelegate> FollowDelegate_;
    std::optional<std::string> IsFriendIdentifier_;
    Held<TwitterIsFriendDelegate> IsFriendDelegate_;
    std::string IsFriendScreenName_;
    std::optional<std::string> GetFriendsIdentifier_;
    Held<TwitterGetFriendsDelegate> GetFriendsDelegate_;
    TwitterFriends GetFriendsList_;
    int GetFriendsPageRequested_ = 0;
    std::optional<std::string> SendUpdateIdentifier_;
    Held<TwitterSendUpdateDelegate> SendUpdateDelegate_;
    std::map<std::string, platform::Ref<TwitterUserInformation>> UserInfoCache_;
    double UserInfoCacheUpdateInterval_ = kUserInfoCacheUpdateInterval;
    std::array<platform::Weak<TwitterUserInfoUpdatedDelegate>, kMaxUserInfoUpdateDelegates>
        UserInfoUpdatedDelegates_;
    int NumUserInfoUpdateDelegates_ = 0;
};
