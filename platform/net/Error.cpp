/*
 * Builds Error objects and their display text. The constructor is private, so make is the way to
 * get a new Error; urlError picks a standard text for a URL error code and passes it to make with
 * the URL error domain and no user info.
 */
#include "platform/net/Error.h"

#include "platform/foundation/Strings.h"

namespace platform {

Error::Error(std::string domain, int code, std::string text, Value userInfo)
    : domain_(std::move(domain)), code_(code), text_(std::move(text)), userInfo_(std::move(userInfo)) {}

Ref<Error> Error::make(std::string domain, int code, std::string text, Value userInfo) {
    return platform::adopt(new Error(std::move(domain), code, std::move(text), std::move(userInfo)));
}

// urlError(kURLErrorTimedOut) shows as: Error Domain=URLErrorDomain Code=-1001 "The request timed
// out." The text is inserted as is, with no escaping.
std::string Error::description() const {
    return format("Error Domain=%s Code=%d \"%s\"", domain_.c_str(), code_, text_.c_str());
}

// A code with no case here, kURLErrorUnknown included, gets "unknown error" but keeps its own
// value, so urlError(42) has code 42.
Ref<Error> Error::urlError(int code) {
    const char* text = "unknown error";
    switch (code) {
    case kURLErrorCancelled:
        text = "cancelled";
        break;
    case kURLErrorBadURL:
        text = "bad URL";
        break;
    case kURLErrorTimedOut:
        text = "The request timed out.";
        break;
    case kURLErrorUnsupportedURL:
        text = "unsupported URL";
        break;
    case kURLErrorCannotFindHost:
        text = "A server with the specified hostname could not be found.";
        break;
    case kURLErrorCannotConnectToHost:
        text = "Could not connect to the server.";
        break;
    case kURLErrorNetworkConnectionLost:
        text = "The network connection was lost.";
        break;
    case kURLErrorHTTPTooManyRedirects:
        text = "too many HTTP redirects";
        break;
    case kURLErrorNotConnectedToInternet:
        text = "The Internet connection appears to be offline.";
        break;
    case kURLErrorUserCancelledAuthentication:
        text = "The authentication was cancelled.";
        break;
    case kURLErrorDataLengthExceedsMaximum:
        text = "resource exceeds maximum size";
        break;
    case kURLErrorSecureConnectionFailed:
        text = "An SSL error has occurred.";
        break;
    case kURLErrorServerCertificateUntrusted:
        text = "The certificate for this server is invalid.";
        break;
    default:
        break;
    }
    return make(kURLErrorDomain, code, text);
}

} // namespace platform
