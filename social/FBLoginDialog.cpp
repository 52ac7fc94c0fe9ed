/*
 * Signs a player in through the site's login page. When the page ends with success, the
 * "auth_token" in its final URL is exchanged for a session, by the REST method or the session's
 * proxy. A usable answer begins and resumes the session and ends the dialog with success. An
 * unreachable service shows a load error. Any other failure, or an answer that cannot be used,
 * ends the dialog with an error. When the dialog goes, a pending exchange is cancelled, and so is
 * the login if it never connected.
 */
#include "social/FBLoginDialog.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Log.h"
#include "platform/ui/WebView.h"
#include "social/FBEndpoints.h"

using platform::Ref;
using platform::Value;

namespace {
const char* const kGetSessionMethod = "facebook.auth.getSession";

// A whole decimal number that fits, or nothing.
std::optional<std::uint64_t> parseUid(const Value& value) {
    // Integer form: 42 gives 42, while 0 and negatives give nothing.
    if (value.isInteger()) {
        std::int64_t uid = value.integerValue();
        return uid > 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(uid)) : std::nullopt;
    }
    if (!value.isString() || value.asString().empty()) return std::nullopt;
    const std::string& text = value.asString();
    // Only digits pass: "0123" gives 123, and "12a", "-5" or "+5" give nothing.
    if (text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    // Cleared so that ERANGE can only come from this strtoull call.
    errno = 0;
    char* end = nullptr;
    unsigned long long uid = std::strtoull(text.c_str(), &end, 10);
    // The saved user id is a signed 64-bit number: a larger one could not be resumed.
    if (errno == ERANGE || *end || uid == 0 || uid > std::uint64_t(INT64_MAX)) return std::nullopt;
    return uid;
}

std::optional<double> parseExpiry(const Value& value) {
    // A null expiry stands for zero, which `requestDidLoad` turns into "no expiry".
    if (value.isNull()) return 0.0;
    const std::string text = value.stringValue();
    char* end = nullptr;
    double seconds = std::strtod(text.c_str(), &end);
    // Empty text, trailing characters ("60s"), negatives and NaN (for which `>= 0` is false) are
    // refused; "3600" gives 3600.
    if (text.empty() || *end || !(seconds >= 0)) return std::nullopt;
    return seconds;
}
} // namespace

void FBLoginDialog::load() {
    loadLoginPage();
}

void FBLoginDialog::loadLoginPage() {
    FBSession* session = this->session();
    loadURL(siteURL(kLoginPath), "GET",
            {{"fbconnect", "1"},
             {"connect_display", "touch"},
             {"api_key", session ? std::optional<std::string>(session->apiKey()) : std::nullopt},
             {"next", kNextURL}},
            {});
}

std::string FBLoginDialog::authTokenOf(const std::string& url) {
    // Only the text after '?' is searched: "fbconnect:success?auth_token=ab&x=1" gives "ab", and a
    // URL without '?' or without the marker gives "".
    std::size_t query = url.find('?');
    if (query == std::string::npos) return {};
    const std::string marker = "auth_token=";
    std::size_t start = url.find(marker, query);
    if (start == std::string::npos) return {};
    start += marker.size();
    std::size_t end = url.find('&', start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void FBLoginDialog::dialogDidSucceed(const std::string& url) {
    std::string token = authTokenOf(url);
    // Without a token the dialog is not ended here, so it stays open.
    if (token.empty()) {
        platform::log("FBLoginDialog: the page succeeded without a sign-in token; the dialog stays open");
        return;
    }
    connectToGetSession(token);
}

void FBLoginDialog::connectToGetSession(const std::string& token) {
    FBSession* session = this->session();
    if (!session) return;
    // A newer token cancels the earlier exchange, so that only the latest answer can begin a
    // session.
    if (getSessionRequest_) getSessionRequest_->cancel();
    getSessionRequest_ = FBRequest::requestWithSession(session, this);
    Value::Dictionary params{{"auth_token", token}};
    // When the session holds no secret, the service is asked to generate one; the answer's
    // "secret" is then passed on to the session.
    if (!session->apiSecret()) params.set("generate_session_secret", Value("1"));
    if (session->getSessionProxy()) {
        getSessionRequest_->post(*session->getSessionProxy(), params);
    } else {
        getSessionRequest_->call(kGetSessionMethod, params);
    }
}

void FBLoginDialog::requestDidLoad(FBRequest*, const Value& result) {
    // Held because ending the dialog may release its last reference.
    Ref<FBLoginDialog> self(this);
    // Cleared first, so that `dialogWillDisappear`, run while dismissing, has no finished request
    // left to cancel.
    getSessionRequest_ = nullptr;
    std::optional<std::uint64_t> uid = parseUid(result["uid"]);
    const Value& key = result["session_key"];
    std::optional<double> expires = parseExpiry(result["expires"]);
    // Every field must be usable: a uid of 1 or more that fits, a non-empty key string, and a
    // valid expiry; otherwise the dialog ends with an error.
    if (!result.isDictionary() || !uid || !key.isString() || key.asString().empty() || !expires) {
        platform::log("FBLoginDialog: the sign-in answer holds no usable uid, session key or expiry");
        Ref<platform::Error> error = platform::Error::make(FBEndpoints::errorDomain(), 0,
                                                           "The sign-in answer holds no usable session.");
        dismissWithError(error.get(), true);
        return;
    }
    const Value& secret = result["secret"];
    FBSession* session = this->session();
    session->begin(*uid, key.asString(),
                   secret.isString() ? std::optional<std::string>(secret.asString()) : std::nullopt,
                   *expires == 0 ? std::nullopt : std::optional<platform::Date>(platform::Date{*expires}));
    session->resume();
    dismissWithSuccess(true, true);
}

void FBLoginDialog::requestDidFailWithError(FBRequest*, platform::Error* error) {
    Ref<FBLoginDialog> self(this);
    // Keeps the error alive through dismissal, which may release whatever else was holding it.
    Ref<platform::Error> kept(error);
    getSessionRequest_ = nullptr;
    // An unreachable service is shown like a page that could not load: the player sees why and may sign
    // in again. The service's own refusal ends the dialog.
    if (kept && kept->domain() == platform::kURLErrorDomain)
        showLoadError(kept.get());
    else
        dismissWithError(kept.get(), true);
}

void FBLoginDialog::dialogWillDisappear() {
    Ref<FBLoginDialog> self(this);
    // Takes the focus off the page's email field before the dialog goes.
    webView()->stringByEvaluatingJavaScriptFromString("email.blur();");
    // Copied out and cleared before cancelling, so the request lives through its own cancel and no
    // callback during it finds a pending exchange.
    if (Ref<FBRequest> request = getSessionRequest_) {
        getSessionRequest_ = nullptr;
        request->cancel();
    }
    FBSession* session = this->session();
    // A session still unconnected when the dialog goes is told that the login was abandoned.
    if (session && !session->isConnected()) session->cancelLogin();
}
