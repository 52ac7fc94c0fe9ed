// An error answer: a domain, a code, a text for people and optional user information. Immutable once made;
// any thread may read it.
#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

// The domain of transfer failures; its codes are URLErrorCode.
inline constexpr const char* kURLErrorDomain = "URLErrorDomain";

enum URLErrorCode : int {
    kURLErrorUnknown = -1,
    kURLErrorCancelled = -999,
    kURLErrorBadURL = -1000,
    kURLErrorTimedOut = -1001,
    kURLErrorUnsupportedURL = -1002,
    kURLErrorCannotFindHost = -1003,
    kURLErrorCannotConnectToHost = -1004,
    kURLErrorNetworkConnectionLost = -1005,
    kURLErrorHTTPTooManyRedirects = -1007,
    kURLErrorNotConnectedToInternet = -1009,
    kURLErrorUserCancelledAuthentication = -1012,
    kURLErrorDataLengthExceedsMaximum = -1103,
    kURLErrorSecureConnectionFailed = -1200,
    kURLErrorServerCertificateUntrusted = -1202,
};

// The domain of file and text failures, and the codes the system uses of it.
inline constexpr const char* kCocoaErrorDomain = "CocoaErrorDomain";
enum CocoaErrorCode : int {
    kFileReadNoSuchFileError = 260,
    kFileWriteInapplicableStringEncodingError = 517,
};

class Error : public Object {
public:
    // `userInfo`: a dictionary of extra facts for the caller, or null.
    static Ref<Error> make(std::string domain, int code, std::string text, Value userInfo = {});
    // A transfer failure with the standard text of its code.
    static Ref<Error> urlError(int code);

    const std::string& domain() const { return domain_; }
    int code() const { return code_; }
    const std::string& localizedDescription() const { return text_; }
    const Value& userInfo() const { return userInfo_; }
    // "Error Domain=D Code=N \"text\"", the form log lines show.
    std::string description() const;

private:
    Error(std::string domain, int code, std::string text, Value userInfo);

    std::string domain_;
    int code_;
    std::string text_;
    Value userInfo_;
};

} // namespace platform
