/*
 * Builds, reads and signs an OAuth 1.0 request. setParameters writes name-value pairs into the
 * query or the form body, and parameters reads them back. _signatureBaseString joins the method,
 * the URL without its query and the sorted pairs. prepare signs that string with the encoded
 * secrets and writes the Authorization header. Parameters are read at signing time, so a change
 * made after prepare needs another prepare.
 */
#include "social/OAMutableURLRequest.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/URL.h"
#include "social/NSString_UUID.h"
#include "social/OAHMAC_SHA1SignatureProvider.h"

bool OAMutableURLRequest::initWithURL(std::string url, OAConsumer* consumer, OAToken* token,
                                      std::string realm, OASignatureProviding* signatureProvider) {
    // 64-bit seconds: a 32-bit count wraps in 2038.
    std::string timestamp =
        platform::format("%lld", static_cast<long long>(std::floor(platform::Clock::wallTime())));
    // The nonce is a fresh UUID string and the timestamp is whole seconds: a wall time of
    // 1700000000.7 gives "1700000000".
    return initWithURL(std::move(url), consumer, token, std::move(realm), signatureProvider,
                       stringWithNewUUID(), std::move(timestamp));
}

bool OAMutableURLRequest::initWithURL(std::string url, OAConsumer* consumer, OAToken* token,
                                      std::string realm, OASignatureProviding* signatureProvider,
                                      std::string nonce, std::string timestamp) {
    setURL(std::move(url));
    setTimeoutInterval(10);
    consumer_.reset(consumer);
    // A null token becomes an empty OAToken, so _signatureBaseString and prepare read token_
    // without checking it and send no token fields.
    if (token) {
        token_.reset(token);
    } else {
        token_ = platform::make<OAToken>();
    }
    realm_ = std::move(realm);
    if (signatureProvider) {
        // The Object side goes into providerObject_ to hold the provider, and the interface
        // pointer goes into signatureProvider_, which every call uses.
        providerObject_.reset(dynamic_cast<platform::Object*>(signatureProvider));
        signatureProvider_ = signatureProvider;
    } else {
        auto provider = platform::make<OAHMAC_SHA1SignatureProvider>();
        signatureProvider_ = provider.get();
        providerObject_ = std::move(provider);
    }
    nonce_ = std::move(nonce);
    timestamp_ = std::move(timestamp);
    return true;
}

std::string OAMutableURLRequest::URLStringWithoutQueryFromURL(std::string_view url) {
    return std::string(url.substr(0, url.find('?')));
}

namespace {

bool isMethodWithQuery(const std::string& method) {
    return method == "GET" || method == "DELETE";
}

} // namespace

std::string OAMutableURLRequest::URLEncodedString(std::string_view text) {
    // Escapes already there are undone first, so an escaped text is not escaped twice; a broken one stays.
    // Byte by byte: valid UTF-8 comes out as its escaped bytes, and so do bytes that are not UTF-8.
    const std::string decoded = *platform::percentDecode(text, platform::MalformedEscapes::Keep);
    return platform::percentEncode(decoded, platform::kURLUnreservedCharacters);
}

std::vector<platform::Ref<OARequestParameter>> OAMutableURLRequest::parameters() const {
    std::string text;
    // GET and DELETE carry parameters in the query, which is cut at "#"; every other method
    // carries them in the body.
    if (isMethodWithQuery(httpMethod())) {
        std::size_t q = url().find('?');
        if (q != std::string::npos) {
            text = url().substr(q + 1);
            text = text.substr(0, text.find('#'));
        }
    } else {
        const platform::Bytes& body = httpBody();
        // A body with any byte above 0x7F gives no parameters, so none of its fields take part in
        // the signature.
        if (std::any_of(body.begin(), body.end(),
                        [](auto b) { return static_cast<unsigned char>(b) > 0x7F; })) {
            return {};
        }
        text.assign(body.begin(), body.end());
    }
    std::vector<platform::Ref<OARequestParameter>> result;
    if (text.empty()) {
        return result;
    }
    std::size_t start = 0;
    // Each "&"-separated piece becomes a parameter, even an empty one: "a=1&&b" gives a=1, an
    // empty name with an empty value, and b with an empty value.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view piece(text.data() + start, end - start);
        std::size_t eq = piece.find('=');
        std::string_view name = piece.substr(0, eq), value;
        if (eq != std::string_view::npos) {
            value = piece.substr(eq + 1);
            value = value.substr(0, value.find('='));
        }
        // Both halves go through URLEncodedString, so "a%20b" and "a b" give the same name,
        // "a%20b".
        result.push_back(
            OARequestParameter::requestParameterWithName(URLEncodedString(name), URLEncodedString(value)));
        start = end + 1;
    }
    return result;
}

void OAMutableURLRequest::setParameters(const std::vector<platform::Ref<OARequestParameter>>& parameters) {
    std::string joined;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // The pairs are joined with "&"; an empty list gives an empty query, and a GET URL then
        // ends in "?".
        joined += (i ? "&" : "") + parameters[i]->URLEncodedNameValuePair();
    }
    if (isMethodWithQuery(httpMethod())) {
        setURL(URLStringWithoutQueryFromURL(url()) + "?" + joined);
        return;
    }
    platform::Bytes body;
    body.reserve(joined.size());
    for (unsigned char c : joined) {
        // Each byte above 0x7F becomes "?", so the body stays ASCII and parameters() can read it
        // back.
        body.push_back(c > 0x7F ? '?' : c);
    }
    setValue(platform::format("%zu", body.size()), "Content-Length");
    setValue("application/x-www-form-urlencoded", "Content-Type");
    setHTTPBody(std::move(body));
}

std::string OAMutableURLRequest::_signatureBaseString() const {
    auto pair = [](std::string name, std::string value) {
        return OARequestParameter::requestParameterWithName(std::move(name), std::move(value))
            ->URLEncodedNameValuePair();
    };
    // The five oauth_ fields always take part; oauth_token and oauth_verifier join only when the
    // token has a key or a PIN, as in the header that prepare builds.
    std::vector<std::string> texts = {
        pair("oauth_consumer_key", consumer_ ? consumer_->key() : std::string()),
        pair("oauth_signature_method", signatureProvider_->name()),
        pair("oauth_timestamp", timestamp_),
        pair("oauth_nonce", nonce_),
        pair("oauth_version", "1.0"),
    };
    if (!token_->key().empty()) {
        texts.push_back(pair("oauth_token", token_->key()));
    }
    if (!token_->pin().empty()) {
        texts.push_back(pair("oauth_verifier", token_->pin()));
    }
    for (const auto& parameter : parameters()) {
        texts.push_back(parameter->URLEncodedNameValuePair());
    }
    // Whole "name=value" texts: unlike sorting by name only where one name prefixes another, and no name
    // this client sends does.
    std::sort(texts.begin(), texts.end());
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        joined += (i ? "&" : "") + texts[i];
    }
    return httpMethod() + "&" + URLEncodedString(URLStringWithoutQueryFromURL(url())) + "&" +
           URLEncodedString(joined);
}

void OAMutableURLRequest::prepare() {
    const std::string consumerSecret = consumer_ ? consumer_->secret() : std::string();
    // The signing key is the encoded consumer secret, "&", then the encoded token secret; with no
    // token the key ends in "&".
    const std::string key = URLEncodedString(consumerSecret) + "&" + URLEncodedString(token_->secret());
    // The nonce and timestamp stay fixed, so running prepare again on an unchanged request gives
    // the same signature and the same header.
    signature_ = signatureProvider_->signClearText(_signatureBaseString(), key);
    std::string tokenPart;
    if (!token_->key().empty()) {
        tokenPart = "oauth_token=\"" + URLEncodedString(token_->key()) + "\", ";
    }
    // The timestamp, nonce and PIN go into the header unescaped; every other value goes through
    // URLEncodedString.
    std::string header = "OAuth realm=\"" + URLEncodedString(realm_) + "\", oauth_consumer_key=\"" +
                         URLEncodedString(consumer_ ? consumer_->key() : std::string()) + "\", " + tokenPart +
                         "oauth_signature_method=\"" + URLEncodedString(signatureProvider_->name()) +
                         "\", oauth_signature=\"" + URLEncodedString(signature_) + "\", oauth_timestamp=\"" +
                         timestamp_ + "\", oauth_nonce=\"" + nonce_ + "\", oauth_version=\"1.0\"";
    if (!token_->pin().empty()) {
        header += ", oauth_verifier=\"" + token_->pin() + "\"";
    }
    setValue(header, "Authorization");
}
