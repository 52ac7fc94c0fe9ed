// A stand-in for the Twitter service on 127.0.0.1 (plain HTTP, a free port, its own threads): the API
// paths answer small JSON fixtures, any path can be scripted to another status and body (304, 401, a
// broken body), every request is recorded, and "oauth/request_token" answers a token only to a request
// whose OAuth signature checks out. The check is this fake's own, written from the OAuth 1.0 rules
// (parameters sorted by name, then value), independent of the client's signer; "oauth/access_token"
// answers only to the request token's signature carrying the expected PIN as verifier.
//
// The sign-in pages: "oauth/authorize" (GET) is a form holding the request token, with an "allow" and a
// "cancel" button; posting it with "allow" answers the page that shows the PIN, with "cancel" a page that
// says access was denied. Statuses carry a user, "id_str" and "created_at"; users carry a picture address
// under "pictures/", which answers a small PNG. The friends list answers pages of the sizes set.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

struct FakeTwitterRequest {
    std::string method, path, query, body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string header(const std::string& name) const;
};

class FakeTwitter {
public:
    FakeTwitter();
    ~FakeTwitter();
    FakeTwitter(const FakeTwitter&) = delete;
    FakeTwitter& operator=(const FakeTwitter&) = delete;

    // "127.0.0.1:<port>", for the engine's API and search domains.
    std::string host() const;
    // "http://127.0.0.1:<port>/<path>".
    std::string url(const std::string& path) const;
    // The consumer whose signatures the fake accepts.
    void setConsumer(std::string key, std::string secret);
    // `path` without the leading "/" (as the engine writes it), query excluded. A scripted token path
    // answers as scripted, without checking.
    void answer(const std::string& path, int status, std::string body = {});
    std::vector<FakeTwitterRequest> requests() const;

    // Empty when the request's "Authorization" is a valid HMAC-SHA1 OAuth signature of it under the
    // consumer secret and `tokenSecret`; otherwise why not.
    std::string verifyOAuth(const FakeTwitterRequest& request, const std::string& tokenSecret) const;

    // The PIN "oauth/access_token" expects as the verifier, signed with the request token's secret.
    void setPin(std::string pin);

    // The page that a form posted with "allow" answers (by default one that shows the PIN).
    void setAuthorizedPage(std::string html);
    // Users on each page of "statuses/friends/<name>.json" (page 0 first); by default one page with one.
    // A page past the list repeats the last one.
    void setFriendsPages(std::vector<int> sizes);
    // The authorize page's form, with a support number of seven digits in its text.
    static std::string authorizePage(const std::string& requestToken);
    // A page that shows `pin` the way the service does.
    static std::string pinPage(const std::string& pin);

    static constexpr const char* kRequestToken =
        "oauth_token=fakerequest&oauth_token_secret=fakerequestsecret";
    static constexpr const char* kRequestTokenSecret = "fakerequestsecret";
    static constexpr const char* kAccessToken =
        "oauth_token=fakeaccess&oauth_token_secret=fakeaccesssecret&user_id=7&screen_name=parkfan";
    static constexpr const char* kAccessTokenSecret = "fakeaccesssecret";

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace fixtures
