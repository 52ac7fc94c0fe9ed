/*
 * Builds requests and derives what they send. Construction sets the cache, cookie and charset
 * defaults. Headers and files are kept in the order they were added. The body, content type and
 * cache key are computed on demand from the method, parameters and files. Sending, cancelling and
 * building the platform request are forwarded to the main request queue, which reaches the
 * delegates through liveDelegates and hasDelegate.
 */
#include "uitoolkit/network/TTURLRequest.h"

#include <strings.h>

#include "platform/foundation/Strings.h"
#include "uitoolkit/network/TTStringAdditions.h"
#include "uitoolkit/network/TTURLRequestQueue.h"

namespace {

void append(platform::Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void append(platform::Bytes& out, const platform::Bytes& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

platform::Ref<TTURLRequest> TTURLRequest::request() {
    return platform::make<TTURLRequest>();
}

platform::Ref<TTURLRequest> TTURLRequest::requestWithURL(const std::string& url,
                                                         TTURLRequestDelegate* delegate) {
    platform::Ref<TTURLRequest> request = platform::make<TTURLRequest>();
    request->initWithURL(url, delegate);
    return request;
}

// Every constructed request runs init, so the initWithURL call in requestWithURL resets the same
// fields a second time before it sets the URL.
TTURLRequest::TTURLRequest() {
    init();
}

bool TTURLRequest::init() {
    // A fresh array, so calling init again drops any delegates added before.
    delegates_ = TTCreateNonRetainingArray<TTURLRequestDelegate>();
    cachePolicy_ = kCacheDefault;
    cacheExpirationAge_ = 604800.0;
    shouldHandleCookies_ = true;
    charsetForMultipart_ = platform::kUTF8StringEncoding;
    return true;
}

bool TTURLRequest::initWithURL(const std::string& url, TTURLRequestDelegate* delegate) {
    init();
    urlPath_ = url;
    // A null delegate is not stored.
    if (delegate) delegates_.emplace_back(delegate);
    return true;
}

void TTURLRequest::setValue(const std::string& value, const std::string& field) {
    // The name match is exact and case-sensitive. A new field goes to the end, so setting "Accept"
    // twice leaves one entry holding the second value, in the first entry's place.
    for (auto& [name, old] : headers_) {
        if (name == field) {
            old = value;
            return;
        }
    }
    headers_.emplace_back(field, value);
}

void TTURLRequest::addFile(platform::Bytes data, std::string mimeType, std::string fileName) {
    files_.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
}

bool TTURLRequest::isPostOrPut() const {
    return httpMethod_ == "POST" || httpMethod_ == "PUT";
}

bool TTURLRequest::isPostOrPutIgnoringCase() const {
    return strcasecmp(httpMethod_.c_str(), "POST") == 0 || strcasecmp(httpMethod_.c_str(), "PUT") == 0;
}

const std::string& TTURLRequest::cacheKey() {
    // An empty key counts as not yet generated, so a key set to empty is regenerated on the next
    // read. Once generated, the key is not refreshed when the URL, method or parameters change.
    if (cacheKey_.empty()) cacheKey_ = generateCacheKey();
    return cacheKey_;
}

std::string TTURLRequest::generateCacheKey() const {
    if (!isPostOrPut()) return md5Hash(urlPath_);
    std::string joined = urlPath_;
    for (const auto& [key, value] : parameters_) {
        joined += key + "=";
        if (const std::string* text = std::get_if<std::string>(&value)) joined += *text;
    }
    return md5Hash(joined);
}

std::optional<std::string> TTURLRequest::contentType() const {
    // An explicit type wins even when the method is not POST or PUT.
    if (contentType_) return contentType_;
    // Like the body, so that a body is never sent without its boundary.
    if (isPostOrPutIgnoringCase())
        return std::string("multipart/form-data; boundary=") + kTTURLRequestBoundary;
    return std::nullopt;
}

std::optional<platform::Bytes> TTURLRequest::httpBody(platform::Ref<platform::Error>* error) const {
    if (error) *error = nullptr;
    // An explicit body is returned without building anything, and error stays null.
    if (httpBody_) return httpBody_;
    if (isPostOrPutIgnoringCase()) return generatePostBody(error);
    return std::nullopt;
}

std::optional<platform::Bytes> TTURLRequest::generatePostBody(platform::Ref<platform::Error>* error) const {
    const std::string boundary = kTTURLRequestBoundary;
    // Each part starts with CRLF, "--", the boundary and CRLF. Because the body already opens with
    // a boundary line, the first beginLine leaves an empty part before the first field.
    const std::string beginLine = "\r\n--" + boundary + "\r\n";
    platform::Bytes body;
    bool encoded = true;
    // Part headers and text values go in the part charset; a text it cannot hold fails the whole body.
    auto inCharset = [&](std::string_view text) {
        std::optional<platform::Bytes> bytes = platform::bytesFromString(text, charsetForMultipart_);
        // A failure is only recorded and assembly goes on; the flag is checked once the whole body
        // is built.
        if (!bytes) {
            encoded = false;
            return;
        }
        append(body, *bytes);
    };
    append(body, "--" + boundary + "\r\n");
    // Text fields come first, then images, then files, each group in insertion order. So a text
    // set after an image is still written before it.
    for (const auto& [key, value] : parameters_) {
        const std::string* text = std::get_if<std::string>(&value);
        if (!text) continue;
        append(body, beginLine);
        inCharset(platform::format("Content-Disposition: form-data; name=\"%s\"\r\n\r\n", key.c_str()));
        inCharset(*text);
    }
    // Images are JPEG-encoded at the main queue's compression quality. Their bytes are appended
    // raw, outside the charset conversion.
    float quality = TTURLRequestQueue::mainQueue()->imageCompressionQuality();
    for (const auto& [key, value] : parameters_) {
        const auto* image = std::get_if<platform::Ref<platform::Image>>(&value);
        if (!image) continue;
        std::vector<uint8_t> jpeg = (*image)->jpegRepresentation(quality);
        append(body, beginLine);
        inCharset(platform::format("Content-Disposition: form-data; name=\"%s\"; filename=\"image.jpg\"\r\n",
                                   key.c_str()));
        // The length written is the JPEG byte count, not the length of the image's source data.
        inCharset(platform::format("Content-Length: %zu\r\n", jpeg.size()));
        inCharset("Content-Type: image/jpeg\r\n\r\n");
        append(body, jpeg);
    }
    // The files come last, with their raw data and their own MIME type.
    for (const File& file : files_) {
        append(body, beginLine);
        inCharset(platform::format("Content-Disposition: form-data; name=\"%s\"; filename=\"%s\"\r\n",
                                   file.fileName.c_str(), file.fileName.c_str()));
        inCharset(platform::format("Content-Length: %zu\r\n", file.data.size()));
        inCharset(platform::format("Content-Type: %s\r\n\r\n", file.mimeType.c_str()));
        append(body, file.data);
    }
    // The closing boundary carries the trailing "--".
    append(body, "\r\n--" + boundary + "--\r\n");
    // One field that cannot be encoded discards the whole body. A null error pointer still returns
    // nothing, just without saying why.
    if (!encoded) {
        if (error)
            *error = platform::Error::make(platform::kCocoaErrorDomain,
                                           platform::kFileWriteInapplicableStringEncodingError,
                                           "A form field cannot be written in the request's charset.");
        return std::nullopt;
    }
    return body;
}

std::vector<platform::Ref<TTURLRequestDelegate>> TTURLRequest::liveDelegates() const {
    std::vector<platform::Ref<TTURLRequestDelegate>> live;
    // Each weak entry is locked and expired ones are skipped. The strong references keep every
    // listed delegate alive while a caller dispatches to it, even if a callback releases another
    // delegate.
    for (const auto& weak : delegates_)
        if (platform::Ref<TTURLRequestDelegate> delegate = weak.lock()) live.push_back(std::move(delegate));
    return live;
}

bool TTURLRequest::hasDelegate(const platform::Object* object) const {
    for (const auto& weak : delegates_)
        if (TTURLRequestDelegate* delegate = weak.get();
            delegate && platform::detail::objectOf(delegate) == object)
            return true;
    return false;
}

bool TTURLRequest::send() {
    // Returns true only when a cache answered before returning.
    return TTURLRequestQueue::mainQueue()->sendRequest(this);
}

bool TTURLRequest::sendSynchronously() {
    return TTURLRequestQueue::mainQueue()->sendSynchronousRequest(this);
}

void TTURLRequest::cancel() {
    TTURLRequestQueue::mainQueue()->cancelRequest(this);
}

platform::Ref<platform::URLRequest> TTURLRequest::createNSURLRequest() {
    // A null url tells the queue to use this request's urlPath.
    return TTURLRequestQueue::mainQueue()->createNSURLRequest(this, nullptr);
}
