// The Facebook layer's client for streams: publishes stories, uploads a photo, adds and reads comments,
// and reads the posts of pages or users joined with their authors' profiles (one FQL multiquery). Every
// request carries "fn", naming the operation, and its answer or error is routed by it to the delegate.
//
// A client has at most one request outstanding: a new call cancels and silences the earlier one. Stream
// reads are cached process-wide by their cache key and written to "FacebookStreamCache.dat" in the caches
// folder by one short-lived writer thread per answer; the cache answers while offline and when the server
// answers an empty first result set. Session keys, signatures and call ids are never stored.
//
// Errors: 612 (reading not allowed) asks for "read_stream"; 200 (posting not allowed) explains in an alert
// (tag 200) and then asks for "publish_stream"; 210 shows the "not a fan" alert; none of those reaches the
// delegate. Others reach it as -1009 (offline) or -1. A cache file that does not read is an empty cache.
//
// Ownership: the delegate is a zeroing weak reference. Threads: requests, answers and alerts on the main
// thread (a stream read begun elsewhere is handed to the main thread whole, so that an offline answer from
// the cache arrives there too); the cache may be read from any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "social/FBRequest.h"
#include "social/FacebookPermissionManager.h"
#include "social/FacebookRequestCacheEntry.h"
#include "social/FacebookSessionManager.h"
#include "social/FacebookStreamDelegate.h"

class FacebookStream : public platform::Object, public FBRequestDelegate, public platform::AlertViewDelegate {
public:
    using OptString = std::optional<std::string>;
    static constexpr const char* kCacheFileName = "FacebookStreamCache.dat";

    ~FacebookStream() override;
    // With the cache (read from the file by the first such client).
    bool init();
    // Never reads or writes the cache.
    bool initWithNoCache();

    FacebookStreamDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(FacebookStreamDelegate* delegate) { delegate_ = delegate; }
    bool getOwnerPostsOnly() const { return getOwnerPostsOnly_; }
    void setGetOwnerPostsOnly(bool value) { getOwnerPostsOnly_ = value; }
    bool getFanPostsOnly() const { return getFanPostsOnly_; }
    void setGetFanPostsOnly(bool value) { getFanPostsOnly_ = value; }
    bool getAllPostsForMultiFeeds() const { return getAllPostsForMultiFeeds_; }
    void setGetAllPostsForMultiFeeds(bool value) { getAllPostsForMultiFeeds_ = value; }
    bool cacheEnabled() const { return enableCache_; }

    // `target` none: the user's own wall. `attachment`: JSON members, inserted as given. The viral link adds
    // the application's "Posted via" property.
    void addStream(const OptString& target, const OptString& message, const OptString& attachment,
                   bool viralLink);
    void addStream(const OptString& target, const OptString& message, bool viralLink);
    void addStream(const OptString& target, const OptString& message);
    // A text would silently become the viral-link flag.
    void addStream(const OptString&, const OptString&, const char*) = delete;
    // `photoData`: an image object (sent as PNG) or bytes. The answer reaches no delegate.
    void uploadPhoto(const std::string& caption, const platform::Value& photoData);
    void addComment(const std::string& postId, const std::string& comment);
    void getComments(const std::string& postId);
    void getCommentsWithProfiles(const std::string& postId, const OptString& filter);
    // `key`: the column the ids are matched against ("source_id"). Offline, `useCachedResults` answers from
    // the cache.
    void getStreamWithProfilesByKey(const std::string& key, const std::vector<std::string>& ids,
                                    const OptString& filter, bool useCachedResults = true);
    // Answers from the cache only; nothing happens without an entry.
    void getStreamWithProfilesByKeyCached(const std::string& key, const std::vector<std::string>& ids,
                                          const OptString& filter);
    void fbRequestCallMultiqueryOnMainThread(const platform::Value::Dictionary& params);

    void saveFbRequest(FBRequest* request);
    void unsaveFbRequest(FBRequest* request);
    FBRequest* fbRequest() const { return fbRequest_.get(); }

    // ---- the process-wide cache
    static std::string cacheKey(const std::string& key, const std::vector<std::string>& ids,
                                const std::string& filter);
    static platform::Ref<FacebookRequestCacheEntry> readCacheRequestForKey(const std::string& key);
    // Stores the answer of a cacheable request (one with "cacheKeyy" that did not come from the cache) on a
    // writer thread.
    void cacheRequest(FBRequest* request, const platform::Value& response);
    // Reads the cache file in the caches folder.
    static void loadCache(const std::string& fileName);
    static std::string cacheFilePath();
    static std::size_t cacheEntryCount();
    // Tests: waits for the writer threads, then forgets the cache (the file stays).
    static void waitForCacheWriters();
    static void resetCache();

    // Each profile's "id" to the profile.
    static platform::Value::Dictionary profilesDictionary(const platform::Value& profiles);
    // A text as the inside of a JSON string.
    static std::string jsonEscaped(const std::string& text);

    void requestDidLoad(FBRequest* request, const platform::Value& result) override;
    void requestDidFailWithError(FBRequest* request, platform::Error* error) override;
    void alertView(platform::AlertView* alertView, int buttonIndex) override;

private:
    bool initCommon();
    void issue(const std::string& method, const platform::Value::Dictionary& params,
               const platform::Value& dataParam = {});
    void askPermission(const std::string& permission);
    void deliverStream(const platform::Value& answer);
    void deliverCommentsWithProfiles(const platform::Value& answer);

    platform::Ref<FacebookSessionManager> fbSessionManager_;
    bool enableCache_ = true;
    bool getAllPostsForMultiFeeds_ = false;
    bool getFanPostsOnly_ = false;
    bool getOwnerPostsOnly_ = false;
    platform::Ref<FBRequest> fbRequest_;
    platform::Weak<FacebookStreamDelegate> delegate_;
    platform::Ref<FacebookPermissionManager> permissionManager_; // made when a permission is first missing
};
