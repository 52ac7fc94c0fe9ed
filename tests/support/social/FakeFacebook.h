// A stand-in for the Facebook service on a loopback server: the REST endpoint and the web site's dialog
// pages. It takes every multipart call apart, recomputes its "sig" with an MD5 of its own (independent of
// the client's signer and of the platform's digest) under the application or session secret, and answers
// by "method": an authored XML answer, an "error_response", or for "facebook.auth.getSession" the session
// it was given (only for the sign-in token its login page hands out). A call with a bad signature is
// answered with error 104. The four dialog pages carry their titles, check their parameters (a missing
// or wrong one turns the page into a 400 "Bad Request" page and is recorded as a problem) and hold a form
// whose submission redirects to the "fbconnect:" URL the test picked for that page.
//
// Every recorded thing is safe to read from the test's thread while the server runs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/LoopbackServer.h"

namespace fixtures {

// MD5 of `text` as 32 lower-case hexadecimal digits: the fake's own digest.
std::string fakeMD5Hex(const std::string& text);

class FakeFacebook {
public:
    // The dialog pages' titles, exactly.
    static constexpr const char* kLoginTitle = "Facebook Login";
    static constexpr const char* kPermissionTitle = "Request for Permission";
    static constexpr const char* kFanTitle = "Facebook";
    static constexpr const char* kStreamTitle = "Publish Story";
    // The sign-in token the login page hands out by default.
    static constexpr const char* kAuthToken = "faketoken123";

    FakeFacebook();
    ~FakeFacebook();
    FakeFacebook(const FakeFacebook&) = delete;
    FakeFacebook& operator=(const FakeFacebook&) = delete;

    LoopbackServer& server() { return server_; }
    // "http://127.0.0.1:<port>/restserver.php", the web site's root "http://127.0.0.1:<port>/", and a
    // session proxy that answers a GET carrying "auth_token" like "facebook.auth.getSession".
    std::string restURL() const;
    std::string siteURL() const;
    std::string proxyURL() const;

    // The application whose calls and pages the fake accepts.
    void setApplication(std::string apiKey, std::string apiSecret);
    // What "facebook.auth.getSession" answers; the session secret also signs calls carrying "ss".
    // `expires` is written as given ("0" for none).
    void setSession(std::uint64_t uid, std::string sessionKey, std::string sessionSecret,
                    std::string expires = "0");
    // The session key the fake expects from calls and pages (the one `setSession` gave, unless set).
    void setExpectedSessionKey(std::string sessionKey);

    // Parameters the client sends but leaves out of the signature (its non-string values).
    void setUnsignedNames(std::vector<std::string> names);

    // What "facebook.fql.query" on the permissions table answers for `permission` (a row holding "1" or
    // "0"; "0" until set) and "facebook.Pages.isFan" for `pageId` ("1" or "0"; "0" until set).
    void setPermission(const std::string& permission, bool granted);
    void setFan(const std::string& pageId, bool fan);

    // "facebook.Stream.addLike" and "facebook.Stream.removeLike" answer "1" for a call naming its "post_id".
    // An authored answer body for `method` (replacing the built-in one).
    void answer(const std::string& method, std::string xml);
    // An "error_response" with `code` and `message` for `method`.
    void fail(const std::string& method, int code, const std::string& message);

    // The "fbconnect:" URL the page's form redirects to. `page` is "login", "permission", "fan" or "stream".
    // Defaults: login "fbconnect://success?auth_token=<kAuthToken>", the others "fbconnect:success".
    void setPageEnd(const std::string& page, std::string fbconnectURL);

    struct Part {
        std::string name, filename, contentType, value;
    };
    struct Call {
        std::string method;
        std::map<std::string, std::string> params; // the named (string) parts
        std::vector<Part> parts;                   // every part, in order
        bool signatureValid = false;
        std::string body; // the raw body
    };
    std::vector<Call> calls() const;
    // Requests for the dialog pages, in order: path (with query), method.
    std::vector<LoopbackRequest> pageRequests() const;
    // Why a page or call was refused, one line each.
    std::vector<std::string> problems() const;

    // The parts of a multipart body under `boundary`; false when it is not well formed (every part
    // delimited, the closing delimiter present, nothing after it but a line break).
    static bool parseMultipart(const std::string& body, const std::string& boundary,
                               std::vector<Part>& parts);
    // The signature the fake expects for `params` under `secret`.
    static std::string signature(const std::map<std::string, std::string>& params, const std::string& secret);

    struct Impl;

private:
    // The server stops (its threads use the state) before the state goes.
    std::unique_ptr<Impl> impl_;
    LoopbackServer server_;
};

} // namespace fixtures
