/*
 * Carries the OAuth 1.0a sign-in and then signs API calls. `requestRequestToken` and
 * `requestAccessToken` both go through `requestURL`, whose answers land in `setRequestToken`,
 * `setAccessToken` or `outhTicketFailed`. The first two accept a body only after
 * `acceptedTokenBody` has checked it. Every failure, or a refused answer, sets `tokenError_`, and
 * each accepted token clears it. `isAuthorized` rebuilds the access token from the delegate's kept
 * answer when none is held. `_sendRequestWithMethod` signs with that token only while it carries a
 * PIN, and otherwise hands the call to the base engine.
 */
#include "social/QJOAuthTwitterEngine.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/URL.h"
#include "social/TwitterSettings.h"

// The base engine must initialise first. The three URLs are then copied once from the current
// settings, and the setters can still replace them afterwards.
bool QJOAuthTwitterEngine::initOAuthWithDelegate(QJTwitterEngineDelegate* delegate) {
    if (!initWithDelegate(delegate)) {
        return false;
    }
    requestTokenURL_ = TwitterSettings::current().requestTokenURL;
    accessTokenURL_ = TwitterSettings::current().accessTokenURL;
    authorizeURL_ = TwitterSettings::current().authorizeURL;
    return true;
}

platform::Ref<QJOAuthTwitterEngine>
QJOAuthTwitterEngine::OAuthTwitterEngineWithDelegate(QJTwitterEngineDelegate* delegate) {
    auto engine = platform::make<QJOAuthTwitterEngine>();
    engine->initOAuthWithDelegate(delegate);
    return engine;
}

// The engine delegate may or may not implement the OAuth callbacks. When it does not, this returns
// null, so every caller checks before calling.
QJOAuthTwitterEngineDelegate* QJOAuthTwitterEngine::oauthDelegate() const {
    return dynamic_cast<QJOAuthTwitterEngineDelegate*>(delegate_.get());
}

// An absent PIN reaches the held tokens as "", which clears their PIN rather than leaving an old
// one in place.
void QJOAuthTwitterEngine::setPin(std::optional<std::string> pin) {
    pin_ = std::move(pin);
    if (accessToken_) accessToken_->setPin(pin_.value_or(""));
    if (requestToken_) requestToken_->setPin(pin_.value_or(""));
}

// Key and secret are read only at first use. A later `setConsumerKey` has no effect until
// `clearAccessToken` drops this consumer.
OAConsumer* QJOAuthTwitterEngine::consumer() {
    if (!consumer_) {
        consumer_ = platform::make<OAConsumer>();
        consumer_->initWithKey(consumerKey_, consumerSecret_);
    }
    return consumer_.get();
}

void QJOAuthTwitterEngine::requestURL(const std::string& url, OAToken* token,
                                      OADataFetcher::FinishSelector success,
                                      OADataFetcher::FailSelector fail) {
    // A bad URL records the error and returns before the fetcher runs, so neither callback fires
    // and the OAuth delegate hears nothing.
    if (!platform::URL::make(url)) {
        tokenError_ = platform::Error::make(platform::kURLErrorDomain, platform::kURLErrorBadURL,
                                            "The sign-in address is not a valid URL.");
        return;
    }
    auto request = platform::make<OAMutableURLRequest>();
    request->initWithURL(url, consumer(), token, {}, nullptr);
    // An empty or absent PIN leaves whatever PIN the token already had.
    if (token && pin_ && !pin_->empty()) {
        token->setPin(*pin_);
    }
    request->setHTTPMethod("POST");
    platform::make<OADataFetcher>()->fetchDataWithRequest(request.get(), this, success, fail);
}

void QJOAuthTwitterEngine::requestRequestToken() {
    // No token is passed here, so only the consumer signs the request.
    requestURL(requestTokenURL_, nullptr, SEL(QJOAuthTwitterEngine, setRequestToken),
               SEL(QJOAuthTwitterEngine, outhTicketFailed));
}

void QJOAuthTwitterEngine::requestAccessToken() {
    // This uses the request token from `setRequestToken`. A refused request-token answer leaves
    // any earlier token in place.
    requestURL(accessTokenURL_, requestToken_.get(), SEL(QJOAuthTwitterEngine, setAccessToken),
               SEL(QJOAuthTwitterEngine, outhTicketFailed));
}

std::optional<std::string> QJOAuthTwitterEngine::acceptedTokenBody(OAServiceTicket* ticket,
                                                                   const platform::Bytes& data) const {
    // A body is refused if its bytes change on a round trip through UTF-16, or if it lacks a key
    // or a secret. For example, "oauth_token=a&oauth_token_secret=b" passes, while "oauth_token=a"
    // is refused.
    if (!ticket->didSucceed() || data.empty()) {
        return std::nullopt;
    }
    std::string body(data.begin(), data.end());
    if (platform::utf8FromUtf16(platform::utf16FromUtf8(body)) != body) {
        platform::log("QJOAuthTwitterEngine: a token answer that is not UTF-8 was refused");
        return std::nullopt;
    }
    auto probe = platform::make<OAToken>();
    probe->initWithHTTPResponseBody(body);
    if (probe->key().empty() || probe->secret().empty()) {
        platform::log(
            "QJOAuthTwitterEngine: a token answer without oauth_token or oauth_token_secret was refused");
        return std::nullopt;
    }
    return body;
}

namespace {
// Code 1 means the service answered but gave no usable token; code 2 in `outhTicketFailed` means
// the request itself failed without an error.
platform::Ref<platform::Error> refusedToken() {
    return platform::Error::make("QJOAuthTwitterEngine", 1, "Twitter did not accept the sign-in request.");
}
} // namespace

void QJOAuthTwitterEngine::setRequestToken(OAServiceTicket* ticket, const platform::Bytes& data) {
    auto body = acceptedTokenBody(ticket, data);
    // On refusal the previously held request token is kept.
    if (!body) {
        tokenError_ = refusedToken();
        return;
    }
    tokenError_ = nullptr;
    requestToken_ = platform::make<OAToken>();
    requestToken_->initWithHTTPResponseBody(*body);
    if (pin_ && !pin_->empty()) {
        requestToken_->setPin(*pin_);
    }
}

void QJOAuthTwitterEngine::setAccessToken(OAServiceTicket* ticket, const platform::Bytes& data) {
    auto body = acceptedTokenBody(ticket, data);
    if (!body) {
        tokenError_ = refusedToken();
        return;
    }
    tokenError_ = nullptr;
    // The PIN is appended as `oauth_verifier` when the answer lacks one. For example, a body
    // ending "&screen_name=bob" with PIN 1234567 is stored as
    // "…&screen_name=bob&oauth_verifier=1234567". `_sendRequestWithMethod` signs only while the
    // access token's PIN is non-empty.
    if (pin_ && !pin_->empty() && body->find("oauth_verifier") == std::string::npos) {
        *body += "&oauth_verifier=" + *pin_;
    }
    auto screenName = extractUsernameFromHTTPBody(*body);
    // The name is set and the answer kept only when `screen_name` is present and non-empty. The
    // access token below is built either way.
    if (screenName && !screenName->empty()) {
        setUsername(*screenName, std::nullopt);
        if (auto* delegate = oauthDelegate()) {
            delegate->storeCachedTwitterOAuthData(*body, *screenName);
        }
    }
    accessToken_ = platform::make<OAToken>();
    accessToken_->initWithHTTPResponseBody(*body);
}

void QJOAuthTwitterEngine::outhTicketFailed(OAServiceTicket*, platform::Error* error) {
    if (error)
        tokenError_.reset(error);
    else
        tokenError_ = platform::Error::make("QJOAuthTwitterEngine", 2, "The sign-in request failed.");
    // The delegate receives the original argument, which may be null even though `tokenError_` now
    // holds an error.
    if (auto* delegate = oauthDelegate()) {
        delegate->twitterOAuthConnectionFailedWithData(error);
    }
}

// Splits the body on '&' and keeps only pieces with exactly one '=', without decoding. For
// "a=1&screen_name=bob" it returns "bob", it skips "screen_name=a=b", and for "screen_name=" it
// returns "".
std::optional<std::string>
QJOAuthTwitterEngine::extractUsernameFromHTTPBody(const std::optional<std::string>& body) {
    if (!body) {
        return std::nullopt;
    }
    std::size_t start = 0;
    while (start <= body->size()) {
        // When no '&' remains, `find` yields npos, which `min` turns into the size. `start` then
        // passes the size and the loop ends; an empty body runs once.
        std::size_t end = std::min(body->find('&', start), body->size());
        const std::string piece = body->substr(start, end - start);
        const std::size_t eq = piece.find('=');
        if (eq != std::string::npos && piece.find('=', eq + 1) == std::string::npos &&
            piece.substr(0, eq) == "screen_name") {
            return piece.substr(eq + 1);
        }
        start = end + 1;
    }
    return std::nullopt;
}

bool QJOAuthTwitterEngine::isAuthorized() {
    if (accessToken_ && !accessToken_->key().empty() && !accessToken_->secret().empty()) {
        return true;
    }
    std::optional<std::string> cached;
    // The cache is looked up under the current user name, which may be absent.
    if (auto* delegate = oauthDelegate()) {
        cached = delegate->cachedTwitterOAuthDataForUsername(username_);
    }
    if (cached && !cached->empty()) {
        accessToken_ = platform::make<OAToken>();
        accessToken_->initWithHTTPResponseBody(*cached);
        setUsername(extractUsernameFromHTTPBody(*cached), std::nullopt);
        return !accessToken_->key().empty() && !accessToken_->secret().empty();
    }
    // On a miss the engine is left holding an empty token rather than null.
    accessToken_ = platform::make<OAToken>();
    return false;
}

platform::Ref<OAMutableURLRequest> QJOAuthTwitterEngine::authorizeURLRequest() {
    if (!requestToken_ || requestToken_->key().empty()) {
        return {};
    }
    auto request = platform::make<OAMutableURLRequest>();
    // No consumer is passed, so the request is not consumer-signed. The token's key goes in as the
    // `oauth_token` parameter.
    request->initWithURL(authorizeURL_, nullptr, requestToken_.get(), {}, nullptr);
    request->setParameters(
        {OARequestParameter::requestParameterWithName("oauth_token", requestToken_->key())});
    return request;
}

void QJOAuthTwitterEngine::clearAccessToken() {
    if (auto* delegate = oauthDelegate()) {
        // "" tells the delegate to forget the kept answer for the current user.
        delegate->storeCachedTwitterOAuthData("", username_);
    }
    // `accessToken_` is reset before `setPin`, so `setPin` updates only the request token, which
    // is dropped right after.
    accessToken_.reset();
    consumer_.reset();
    setPin(std::nullopt);
    requestToken_.reset();
}

std::string QJOAuthTwitterEngine::_sendRequestWithMethod(const std::string& method, const std::string& path,
                                                         const Parameters* parameters,
                                                         const std::optional<std::string>& body,
                                                         int requestType, int responseType) {
    // Without an access token that has a PIN, the base engine sends the request unsigned.
    if (!accessToken_ || accessToken_->pin().empty()) {
        return Quib_QJTwitterEngine::_sendRequestWithMethod(method, path, parameters, body, requestType,
                                                            responseType);
    }
    // Types 33 and 34 go to the search host. Their parameters always go in the query string, while
    // other POST parameters do not.
    const bool search = requestType == 33 || requestType == 34;
    const std::string host = search ? TwitterSettings::current().searchDomain : APIDomain_;
    std::string fullPath = path;
    if (parameters && (search || method != "POST")) {
        fullPath = _queryStringWithBase(path, parameters, true);
    }
    const std::string urlText = (secureConnection_ ? "https://" : "http://") + host + "/" + fullPath;
    // An invalid URL, or a connection that will not start, yields "" with no delegate callback.
    if (!platform::URL::make(urlText)) {
        return {};
    }
    auto request = platform::make<OAMutableURLRequest>();
    request->initWithURL(urlText, consumer(), accessToken_.get(), {}, nullptr);
    if (!method.empty()) {
        request->setHTTPMethod(method);
    }
    request->setHTTPShouldHandleCookies(false);
    request->setValue(clientName_, "X-Twitter-Client");
    request->setValue(clientVersion_, "X-Twitter-Client-Version");
    request->setValue(clientURL_, "X-Twitter-Client-URL");
    if (method == "POST") {
        std::string text = body.value_or("");
        if (!clientSourceToken_.empty()) {
            text += (body ? "&" : "?") + std::string("source=") + clientSourceToken_;
        }
        request->setHTTPBody(platform::Bytes(text.begin(), text.end()));
    }
    request->prepare();
    auto connection = platform::make<Quib_QJTwitterHTTPURLConnection>();
    if (!connection->initWithRequest(request.get(), this, requestType, responseType)) {
        return {};
    }
    // The identifier stored here is the one the delegate's callbacks later carry.
    return _storeConnection(std::move(connection));
}
