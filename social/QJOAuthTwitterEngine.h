// The Twitter engine signed with OAuth 1.0a: it fetches a request token, gives the sign-in screen the
// authorize page's request, trades the request token and the user's PIN for an access token, and once
// authorised signs every API request with it. The access-token answer is kept by the delegate, never by
// the engine; no token, secret, PIN or kept answer is ever logged.
//
// Token requests block the calling (main) thread until their answer or the 10 s time-out; their results
// have been applied when `requestRequestToken` or `requestAccessToken` returns.
#pragma once

#include <optional>
#include <string>

#include "social/OAMutableURLRequest.h"
#include "social/OADataFetcher.h"
#include "social/Quib_QJTwitterEngine.h"

// Optional; the engine's delegate may implement it besides the engine callbacks.
class QJOAuthTwitterEngineDelegate {
public:
    virtual ~QJOAuthTwitterEngineDelegate() = default;
    // "" forgets the kept answer.
    virtual void storeCachedTwitterOAuthData(const std::string&, const std::optional<std::string>&) {}
    virtual std::optional<std::string> cachedTwitterOAuthDataForUsername(const std::optional<std::string>&) {
        return std::nullopt;
    }
    virtual void twitterOAuthConnectionFailedWithData(platform::Error*) {}
};

class QJOAuthTwitterEngine : public Quib_QJTwitterEngine {
public:
    QJOAuthTwitterEngine() = default;
    bool initOAuthWithDelegate(QJTwitterEngineDelegate* delegate);
    static platform::Ref<QJOAuthTwitterEngine>
    OAuthTwitterEngineWithDelegate(QJTwitterEngineDelegate* delegate);

    const std::string& consumerKey() const { return consumerKey_; }
    void setConsumerKey(std::string key) { consumerKey_ = std::move(key); }
    const std::string& consumerSecret() const { return consumerSecret_; }
    void setConsumerSecret(std::string secret) { consumerSecret_ = std::move(secret); }
    const std::string& requestTokenURL() const { return requestTokenURL_; }
    void setRequestTokenURL(std::string url) { requestTokenURL_ = std::move(url); }
    const std::string& accessTokenURL() const { return accessTokenURL_; }
    void setAccessTokenURL(std::string url) { accessTokenURL_ = std::move(url); }
    const std::string& authorizeURL() const { return authorizeURL_; }
    void setAuthorizeURL(std::string url) { authorizeURL_ = std::move(url); }
    const std::optional<std::string>& pin() const { return pin_; }
    // Also set on the access and request tokens held.
    void setPin(std::optional<std::string> pin);

    // Made on first use from the key and secret.
    OAConsumer* consumer();
    bool OAuthSetup() const { return consumer_ != nullptr; }
    OAToken* requestToken() const { return requestToken_.get(); }
    OAToken* accessToken() const { return accessToken_.get(); }

    bool isAuthorized();
    // Why the last token request got no token (the network's error, or a refusal of the service's own);
    // null after a token came, and before any request.
    platform::Error* tokenError() const { return tokenError_.get(); }
    void requestRequestToken();
    void requestAccessToken();
    // Null while the request token has no key. Unsigned: the sign-in screen loads it.
    platform::Ref<OAMutableURLRequest> authorizeURLRequest();
    void clearAccessToken();
    void requestURL(const std::string& url, OAToken* token, OADataFetcher::FinishSelector success,
                    OADataFetcher::FailSelector fail);
    void setRequestToken(OAServiceTicket* ticket, const platform::Bytes& data);
    void setAccessToken(OAServiceTicket* ticket, const platform::Bytes& data);
    void outhTicketFailed(OAServiceTicket* ticket, platform::Error* error);
    static std::optional<std::string> extractUsernameFromHTTPBody(const std::optional<std::string>& body);

    std::string _sendRequestWithMethod(const std::string& method, const std::string& path,
                                       const Parameters* parameters, const std::optional<std::string>& body,
                                       int requestType, int responseType) override;
    std::optional<platform::URLCredential> connectionCredentialForChallenge(platform::URLConnection*,
                                                                            platform::URLResponse*) override {
        return std::nullopt;
    }

private:
    QJOAuthTwitterEngineDelegate* oauthDelegate() const;
    // The answer's text when the ticket succeeded and it is non-empty UTF-8 holding both token halves.
    std::optional<std::string> acceptedTokenBody(OAServiceTicket* ticket, const platform::Bytes& data) const;

    std::string consumerSecret_, consumerKey_, requestTokenURL_, accessTokenURL_, authorizeURL_;
    std::optional<std::string> pin_;
    platform::Ref<OAConsumer> consumer_;
    platform::Ref<OAToken> requestToken_, accessToken_;
    platform::Ref<platform::Error> tokenError_;
};
