// One stored answer of the Facebook stream cache: the request it answered (a FacebookRequest holding the
// parameters), the parsed answer and the cache key. Archived with the keys "requestParams" (the parameters
// plus "cacheKeyyDate", the moment of encoding, which marks them as coming from the cache), "response" and
// "key".
//
// Entries are encoded and decoded on the cache's writer thread and at start-up: an entry is complete before
// it is shared, and nothing changes it afterwards. Archives are untrusted: an entry whose parameters are no
// dictionary or whose key is no text is refused (one log line) and never asserts.
#pragma once

#include <string>

#include "platform/foundation/KeyedArchiver.h"
#include "social/FBRequest.h"

class FacebookRequestCacheEntry : public platform::Object, public platform::Coding {
public:
    // Makes the class known to the keyed unarchiver; any thread, any number of times. Constructing an entry
    // does it too; a reader of the cache file calls it before unarchiving.
    static void registerCodingClass();

    FacebookRequestCacheEntry();

    FBRequest* request() const { return request_.get(); }
    void setRequest(FBRequest* request) { request_.reset(request); }
    const platform::Value& response() const { return response_; }
    void setResponse(platform::Value response) { response_ = std::move(response); }
    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    platform::Ref<FBRequest> request_;
    platform::Value response_;
    std::string key_;
};
