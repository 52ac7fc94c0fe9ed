// One thing to fetch over HTTP: a URL text, an optional method, body, form fields, files and headers, a
// cache policy, a response processor and the delegates to tell. The request never talks to the network:
// send, sendSynchronously, cancel and createNSURLRequest hand it to the main request queue.
//
// Ownership: the request keeps its processor and userInfo; it never keeps its delegates (weak, in the
// order added). Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/foundation/StringEncodings.h"
#include "platform/net/Error.h"
#include "platform/net/URLRequest.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/network/TTURLRequestDelegate.h"
#include "uitoolkit/network/TTURLRequestParameters.h"
#include "uitoolkit/network/TTURLResponse.h"

// Where an answer may come from, and whether it is stored.
enum TTURLRequestCachePolicy : int {
    // The memory image cache is asked before the network.
    kCacheMemory = 1,
    // The memory image cache, local "bundle://" and "documents://" files and the disk cache are asked.
    kCacheDisk = 2,
    kCacheNetwork = 4,
    // A network answer is not written to the disk cache.
    kCacheNoStore = 8,
    // With kCacheDisk: no cache answer at send, the ETag is kept and revalidated, a 304 is served from disk.
    kCacheEtag = 16,
    kCacheDefault = 7,
};

// The multipart boundary of generated bodies.
inline constexpr const char* kTTURLRequestBoundary = "3i2ndDfv2rTHiSisAbouNdArYfORhtTPEefj3q2f";

class TTURLRequest : public platform::Object {
public:
    static platform::Ref<TTURLRequest> request();
    static platform::Ref<TTURLRequest> requestWithURL(const std::string& url, TTURLRequestDelegate* delegate);
    TTURLRequest();
    bool init();
    bool initWithURL(const std::string& url, TTURLRequestDelegate* delegate);

    const std::string& urlPath() const { return urlPath_; }
    void setUrlPath(std::string url) { urlPath_ = std::move(url); }
    const std::string& URL() const { return urlPath_; }
    void setURL(std::string url) { urlPath_ = std::move(url); }
    // Empty: the platform's default method.
    const std::string& httpMethod() const { return httpMethod_; }
    void setHttpMethod(std::string method) { httpMethod_ = std::move(method); }

    // The explicit body; else, for "POST" or "PUT" in any letter case, a multipart body built afresh on
    // each read from the parameters and files (the same bytes every time). Nothing when text cannot be
    // written in `charsetForMultipart`; `error` then holds kCocoaErrorDomain 517.
    std::optional<platform::Bytes> httpBody(platform::Ref<platform::Error>* error = nullptr) const;
    void setHttpBody(std::optional<platform::Bytes> body) { httpBody_ = std::move(body); }
    // The explicit Content-Type; else the multipart type for "POST" or "PUT" in any letter case.
    std::optional<std::string> contentType() const;
    void setContentType(std::optional<std::string> type) { contentType_ = std::move(type); }
    platform::StringEncoding charsetForMultipart() const { return charsetForMultipart_; }
    void setCharsetForMultipart(platform::StringEncoding encoding) { charsetForMultipart_ = encoding; }

    TTURLRequestParameters& parameters() { return parameters_; }
    const TTURLRequestParameters& parameters() const { return parameters_; }
    const platform::HTTPHeaders& headers() const { return headers_; }
    // Replaces a field of the same name (exact).
    void setValue(const std::string& value, const std::string& field);
    struct File {
        platform::Bytes data;
        std::string mimeType, fileName;
    };
    const std::vector<File>& files() const { return files_; }
    void addFile(platform::Bytes data, std::string mimeType, std::string fileName);

    TTURLResponse* response() const { return response_.get(); }
    void setResponse(TTURLResponse* response) { response_.reset(response); }

    int cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(int policy) { cachePolicy_ = policy; }
    // Seconds up to which a disk copy counts as fresh.
    double cacheExpirationAge() const { return cacheExpirationAge_; }
    void setCacheExpirationAge(double seconds) { cacheExpirationAge_ = seconds; }
    // The stored key, else the generated one, which is then kept.
    const std::string& cacheKey();
    void setCacheKey(std::string key) { cacheKey_ = std::move(key); }
    bool hasCacheKey() const { return !cacheKey_.empty(); }
    // For "POST" or "PUT" (exact): MD5 of the URL text followed by each parameter as key "=" text (an
    // image adds nothing after the "="); else MD5 of the URL text.
    std::string generateCacheKey() const;

    // Wall-clock seconds of the answer (a disk copy's modification time); none before an answer.
    std::optional<double> timestamp() const { return timestamp_; }
    void setTimestamp(std::optional<double> seconds) { timestamp_ = seconds; }
    // Upload progress of the body.
    long long totalBytesLoaded() const { return totalBytesLoaded_; }
    void setTotalBytesLoaded(long long bytes) { totalBytesLoaded_ = bytes; }
    long long totalBytesExpected() const { return totalBytesExpected_; }
    void setTotalBytesExpected(long long bytes) { totalBytesExpected_ = bytes; }

    platform::Object* userInfo() const { return userInfo_.get(); }
    void setUserInfo(platform::Object* info) { userInfo_.reset(info); }
    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading) { isLoading_ = loading; }
    bool shouldHandleCookies() const { return shouldHandleCookies_; }
    void setShouldHandleCookies(bool handle) { shouldHandleCookies_ = handle; }
    bool respondedFromCache() const { return respondedFromCache_; }
    void setRespondedFromCache(bool cached) { respondedFromCache_ = cached; }
    // For callers only; changes nothing sent, stored or reported.
    bool filterPasswordLogging() const { return filterPasswordLogging_; }
    void setFilterPasswordLogging(bool filter) { filterPasswordLogging_ = filter; }

    TTNonRetainingArray<TTURLRequestDelegate>& delegates() { return delegates_; }
    // The delegates still alive, in order (held for the length of a dispatch).
    std::vector<platform::Ref<TTURLRequestDelegate>> liveDelegates() const;
    bool hasDelegate(const platform::Object* object) const;

    // True when answered from a cache before returning (the delegates have been told).
    bool send();
    bool sendSynchronously();
    void cancel();
    platform::Ref<platform::URLRequest> createNSURLRequest();

    std::string description() const { return "<TTURLRequest " + urlPath_ + ">"; }

    // Whether "POST" or "PUT" is named exactly (cache key, loader sharing) or in any letter case (body and
    // content type).
    bool isPostOrPut() const;
    bool isPostOrPutIgnoringCase() const;

private:
    std::optional<platform::Bytes> generatePostBody(platform::Ref<platform::Error>* error) const;

    std::string urlPath_, httpMethod_, cacheKey_;
    std::optional<platform::Bytes> httpBody_;
    std::optional<std::string> contentType_;
    platform::StringEncoding charsetForMultipart_ = platform::kUTF8StringEncoding;
    TTURLRequestParameters parameters_;
    platform::HTTPHeaders headers_;
    std::vector<File> files_;
    platform::Ref<TTURLResponse> response_;
    int cachePolicy_ = kCacheDefault;
    double cacheExpirationAge_ = 604800.0;
    std::optional<double> timestamp_;
    long long totalBytesLoaded_ = 0, totalBytesExpected_ = 0;
    platform::Ref<platform::Object> userInfo_;
    bool isLoading_ = false, shouldHandleCookies_ = true, respondedFromCache_ = false,
         filterPasswordLogging_ = false;
    TTNonRetainingArray<TTURLRequestDelegate> delegates_;
};
