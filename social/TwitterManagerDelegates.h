// What the Twitter manager answers, one small interface per kind of request. The manager holds a
// request's receiver (a platform::Object as well) until that request has answered; a user-information
// listener is not held. Main thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "social/TwitterFeedEntry.h"
#include "social/TwitterUserInformation.h"

using TwitterFeedEntries = std::vector<platform::Ref<TwitterFeedEntry>>;
// Screen name → user.
using TwitterFriends = std::map<std::string, platform::Ref<TwitterUserInformation>>;

class TwitterLoginDelegate {
public:
    virtual ~TwitterLoginDelegate() = default;
    // The signed-in user, or null when sign-in did not succeed.
    virtual void LoginComplete(TwitterUserInformation* user, bool result) = 0;
};

class TwitterSendUpdateDelegate {
public:
    virtual ~TwitterSendUpdateDelegate() = default;
    // The posted status (null when the answer held none).
    virtual void SendUpdateComplete(TwitterFeedEntry* entry, bool result) = 0;
};

class TwitterFeedsDelegate {
public:
    virtual ~TwitterFeedsDelegate() = default;
    // Entries in the answer's order; empty on failure.
    virtual void ReceivedFeedEntry(const TwitterFeedEntries& entries, bool result) = 0;
    // The answer to a search.
    virtual void ReceivedSearchEntry(const TwitterFeedEntries& entries, bool result) {
        (void)entries;
        (void)result;
    }
};

class TwitterIsFriendDelegate {
public:
    virtual ~TwitterIsFriendDelegate() = default;
    // Whether the signed-in user follows `screenName`.
    virtual void IsFriendResponse(const std::string& screenName, bool isFriend, bool result) = 0;
};

class TwitterFollowDelegate {
public:
    virtual ~TwitterFollowDelegate() = default;
    // The followed user (null on failure).
    virtual void FollowResponse(TwitterUserInformation* user, bool isFollowing, bool result) = 0;
};

class TwitterGetFriendsDelegate {
public:
    virtual ~TwitterGetFriendsDelegate() = default;
    // Every friend gathered (on failure: those gathered before it).
    virtual void GetFriendsResponse(const TwitterFriends& friends, bool result) = 0;
};

class TwitterUserInfoUpdatedDelegate {
public:
    virtual ~TwitterUserInfoUpdatedDelegate() = default;
    // `user`'s picture request delivered.
    virtual void UserInfoUpdatedDelegate(TwitterUserInformation* user) = 0;
};
