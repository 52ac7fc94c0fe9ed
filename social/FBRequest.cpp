/*
 * Builds, signs and sends calls, then hands the parsed answer to the delegate. The factories bind
 * a request to a session, which defaults to the default session, and to a delegate. `call` fills
 * in the standard parameters and signature, then gives the request to the session. The session
 * either connects it at once or queues it until its throttle allows. `connect` builds a multipart
 * POST, or a GET when there is no method, and keeps the request alive through `self_`. The
 * connection callbacks gather the bytes, and `finish` clears the state before the XML is parsed.
 * The delegate then hears about the result or the error.
 */
#include "social/FBRequest.h"

#include <algorithm>
#include <strings.h>

#include "platform/crypto/MD5.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/XMLParser.h"
#include "platform/ui/Image.h"
#include "social/FBEndpoints.h"
#include "social/FBSession.h"
#include "social/FBXMLHandler.h"

using platform::Bytes;
using platform::Ref;
using platform::Value;

namespace {
const char* const kGetSessionMethod = "facebook.auth.getSession";
const char* const kCreateTokenMethod = "facebook.auth.createToken";
const char* const kVideoUploadMethod = "facebook.video.upload";

void append(Bytes& body, std::string_view text) {
    body.insert(body.end(), text.begin(), text.end());
}

// A name is masked if it is in the list or contains "secret" anywhere. For example, "app_secret"
// is masked, while "uid" is shown.
bool isSecretName(const std::string& name) {
    static const char* const names[] = {"session_key", "sig", "ss", "auth_token", "secret", "session_secret"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; }) ||
           name.find("secret") != std::string::npos;
}
} // namespace

Ref<FBRequest> FBRequest::request() {
    return requestWithSession(FBSession::session(), nullptr);
}

Ref<FBRequest> FBRequest::requestWithSession(FBSession* session) {
    return requestWithSession(session, nullptr);
}

Ref<FBRequest> FBRequest::requestWithDelegate(FBRequestDelegate* delegate) {
    return requestWithSession(FBSession::session(), delegate);
}

// The session may be null when no default session exists. `call` asserts on that, and `post` then
// connects directly.
Ref<FBRequest> FBRequest::requestWithSession(FBSession* session, FBRequestDelegate* delegate) {
    Ref<FBRequest> request = platform::make<FBRequest>();
    request->initWithSession(session);
    request->setDelegate(delegate);
    return request;
}

FBRequest::~FBRequest() {
    // This only stops the connection. The delegate is not told, unlike with `cancel`.
    if (connection_) connection_->cancel();
}

bool FBRequest::initWithSession(FBSession* session) {
    session_ = session;
    return true;
}

bool FBRequest::isAuthMethod() const {
    // This is false for requests without a method (`post`). Auth methods skip the session key,
    // call id and "ss", and are signed with the application secret.
    return method_ && (*method_ == kGetSessionMethod || *method_ == kCreateTokenMethod);
}

void FBRequest::call(const std::string& method, const Value::Dictionary& params) {
    // Only this overload logs. Calls with a data parameter go straight to the three-argument form
    // and write no log line.
    platform::log("FBRequest method:%s params:%s", method.c_str(), maskedDescription(params).c_str());
    call(method, params, Value());
}

void FBRequest::call(const std::string& method, const Value::Dictionary& params, const Value& dataParam) {
    FBSession* session = session_.get();
    PLATFORM_ASSERT(session, "An FBRequest was called without a session.");
    url_ = method == kVideoUploadMethod ? FBEndpoints::current().videoURL : session->apiURL();
    method_ = method;
    params_ = params;
    dataParam_ = dataParam;

    // These are set after the caller's parameters are copied, so they override any caller values
    // with the same names.
    params_.set("method", Value(method));
    params_.set("api_key", Value(session->apiKey()));
    params_.set("v", Value(kAPIVersion));
    params_.set("format", Value(kAPIFormat));
    if (!isAuthMethod()) {
        // A session without a key (none signed in yet) calls as the application alone.
        if (session->sessionKey()) params_.set("session_key", Value(*session->sessionKey()));
        // Call ids only grow within one session (see `FBSession::nextCallId`).
        params_.set("call_id", Value(session->nextCallId()));
        if (session->sessionSecret()) params_.set("ss", Value("1"));
    }
    // The signature is computed last so that it covers every standard parameter set above.
    params_.set("sig", Value(generateSig()));
    session->send(this);
}

void FBRequest::post(const std::string& url, const Value::Dictionary& params) {
    url_ = url;
    params_ = params;
    if (FBSession* session = session_.get()) {
        session->send(this);
    } else {
        connect();
    }
}

void FBRequest::cancel() {
    // The local reference keeps the request alive through the delegate callback, because dropping
    // `self_` may release the last reference.
    Ref<FBRequest> self(this);
    // A request that is only queued has no connection. It is just removed from the queue, and its
    // delegate hears nothing.
    if (FBSession* session = session_.get()) session->dequeueRequest(this);
    if (!connection_) return;
    connection_->cancel();
    connection_ = nullptr;
    responseText_.clear();
    if (FBRequestDelegate* delegate = delegate_.get()) delegate->requestWasCancelled(this);
    self_ = nullptr;
}

std::string FBRequest::description() const {
    return "<FBRequest " + (method_ ? *method_ : url_) + ">";
}

std::string FBRequest::generateSig() const {
    std::vector<std::string> names = params_.keys();
    // The sort ignores case and is stable. For example, "api_key" sorts before "Method" because
    // 'a' comes before 'm'.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    std::string text;
    for (const std::string& name : names) {
        const Value& value = params_[name];
        // Non-string values are still sent in the body, but they are not signed.
        if (!value.isString()) continue;
        text += name;
        text += '=';
        text += value.asString();
    }
    FBSession* session = session_.get();
    if (session) {
        // Auth methods, and sessions without a session secret, sign with the application secret,
        // which is empty for a proxy session. For example, {method: "m", api_key: "k"} gives MD5
        // of "api_key=kmethod=m" followed by the secret.
        if (isAuthMethod() || !session->sessionSecret())
            text += session->apiSecret().value_or("");
        else
            text += *session->sessionSecret();
    }
    return platform::md5Hex(text);
}

Bytes FBRequest::generatePostBody() const {
    Bytes body;
    // Each part ends with CRLF, "--", the boundary and CRLF. The leading CRLF closes the previous
    // part's content.
    const std::string separator = std::string("\r\n--") + kBoundary + "\r\n";
    append(body, std::string("--") + kBoundary + "\r\n");
    for (const auto& [name, value] : params_) {
        append(body, "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n");
        append(body, value.stringValue());
        append(body, separator);
    }
    // An image takes precedence over raw bytes and is always sent as PNG.
    if (Ref<platform::Image> image = dataParam_.objectAs<platform::Image>()) {
        append(body, "Content-Disposition: form-data; filename=\"photo\"\r\n");
        append(body, "Content-Type: image/png\r\n\r\n");
        Bytes png = image->pngRepresentation();
        body.insert(body.end(), png.begin(), png.end());
        append(body, separator);
    } else if (dataParam_.isData()) {
        append(body, "Content-Disposition: form-data; filename=\"data\"\r\n");
        append(body, "Content-Type: content/unknown\r\n\r\n");
        body.insert(body.end(), dataParam_.asData().begin(), dataParam_.asData().end());
        append(body, separator);
    }
    // The last separator's line break stays (it belongs to the part before); the closing delimiter ends
    // the body so that servers see where it stops.
    body.resize(body.size() - 2);
    // With no parameters and no data, "--B\r\n" is trimmed to "--B" and becomes "--B--\r\n".
    // Otherwise the body ends with "\r\n--B--\r\n".
    append(body, "--\r\n");
    return body;
}

std::string FBRequest::generateGetURL() const {
    // Names and values are both escaped, so a value like "a&b" is sent as "a%26b" and cannot split
    // a pair.
    static const char* const kComponentReserved = ":/?#[]@!$&'()*+,;=";
    std::string url = url_;
    Ref<platform::URL> parsed = platform::URL::make(url_);
    // If the URL cannot be parsed, the code falls back to looking for a '?'.
    bool hasQuery = parsed ? parsed->hasQuery() : url_.find('?') != std::string::npos;
    std::string query;
    for (const auto& [name, value] : params_) {
        if (!query.empty()) query += '&';
        query += platform::addPercentEscapes(name, kComponentReserved);
        query += '=';
        query += platform::addPercentEscapes(value.stringValue(), kComponentReserved);
    }
    // With no parameters, the URL still gets a trailing "?" or "&".
    return url + (hasQuery ? "&" : "?") + query;
}

std::string FBRequest::maskedDescription(const Value::Dictionary& params) {
    Value masked = Value::dictionary();
    for (const auto& [name, value] : params)
        masked.set(name, isSecretName(name) ? Value("<hidden>") : value);
    return masked.description();
}

void FBRequest::connect() {
    Ref<FBRequest> self(this);
    if (FBRequestDelegate* delegate = delegate_.get()) delegate->requestLoading(this);
    Ref<platform::URLRequest> request =
        platform::URLRequest::make(method_ ? url_ : generateGetURL(), kTimeoutInterval);
    request->setValue(kUserAgent, "User-Agent");
    if (method_) {
        request->setHTTPMethod("POST");
        request->setValue(std::string("multipart/form-data; boundary=") + kBoundary, "Content-Type");
        request->setHTTPBody(generatePostBody());
    }
    timestamp_ = platform::Clock::wallTime();
    responseText_.clear();
    connection_ = platform::URLConnection::make(request.get(), this);
    // `self_` keeps the request alive while the connection runs. It is cleared by `finish` or
    // `cancel`.
    self_ = self;
}

void FBRequest::connectionDidReceiveResponse(platform::URLConnection*, platform::URLResponse* response) {
    // A new response, such as one after a redirect, discards the bytes received so far.
    responseText_.clear();
    if (FBRequestDelegate* delegate = delegate_.get()) delegate->requestDidReceiveResponse(this, response);
}

void FBRequest::connectionDidReceiveData(platform::URLConnection*, const Bytes& data) {
    responseText_.insert(responseText_.end(), data.begin(), data.end());
}

void FBRequest::connectionDidFinishLoading(platform::URLConnection*) {
    Ref<FBRequest> self(this);
    // The bytes are moved out before `finish` clears them. The local reference outlives the
    // dropped `self_`, and `loading()` is already false when the delegate is called.
    Bytes data = std::move(responseText_);
    finish();
    handleResponseData(data);
}

void FBRequest::connectionDidFailWithError(platform::URLConnection*, platform::Error* error) {
    Ref<FBRequest> self(this);
    // `kept` holds the error across `finish`, which may release the connection that owns it.
    Ref<platform::Error> kept(error);
    finish();
    if (FBRequestDelegate* delegate = delegate_.get()) delegate->requestDidFailWithError(this, kept.get());
}

void FBRequest::finish() {
    responseText_.clear();
    connection_ = nullptr;
    self_ = nullptr;
}

Value FBRequest::parseXMLResponse(const Bytes& data, Ref<platform::Error>* error) {
    Ref<FBXMLHandler> handler = platform::make<FBXMLHandler>();
    Ref<platform::XMLParser> parser = platform::XMLParser::make(data);
    parser->setDelegate(handler.get());
    parser->parse();
    // The handler's own error takes precedence over the parser's.
    if (platform::Error* parseError = handler->parseError() ? handler->parseError() : parser->parserError()) {
        if (error) error->reset(parseError);
        return Value();
    }
    // An "error_response" root becomes an error carrying the domain, error_code and error_msg.
    // "request_args" is copied into its user info when present.
    if (handler->rootName() == "error_response") {
        const Value& root = handler->rootObject();
        Value userInfo = Value::dictionary();
        if (root.contains("request_args")) userInfo.set("request_args", root["request_args"]);
        if (error)
            *error = platform::Error::make(FBEndpoints::errorDomain(), root["error_code"].intValue(),
                                           root["error_msg"].stringValue(), std::move(userInfo));
        return Value();
    }
    return handler->rootObject();
}

void FBRequest::handleResponseData(const Bytes& data) {
    Ref<platform::Error> error;
    Value result = parseXMLResponse(data, &error);
    FBRequestDelegate* delegate = delegate_.get();
    // Without a delegate, the parsed result is dropped.
    if (!delegate) return;
    if (error)
        delegate->requestDidFailWithError(this, error.get());
    else
        delegate->requestDidLoad(this, result);
}
