/*
 * Fills a token from two strings, from a form-encoded server answer or from user defaults, and
 * writes the key and secret back to user defaults under keys built from a prefix and a provider
 * name.
 */
#include "social/OAToken.h"

#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

bool OAToken::init() {
    key_.clear();
    secret_.clear();
    return true;
}

bool OAToken::initWithKey(std::string key, std::string secret) {
    key_ = std::move(key);
    secret_ = std::move(secret);
    return true;
}

bool OAToken::initWithHTTPResponseBody(std::string_view body) {
    // The key and secret are cleared first, so a field the answer lacks ends up empty; the PIN is
    // not cleared here.
    init();
    std::size_t start = 0;
    // The <= lets an empty body, or a trailing "&", give one more empty piece, which matches no
    // name; start = end + 1 then passes the size and ends the loop.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) {
            end = body.size();
        }
        std::string_view piece = body.substr(start, end - start);
        std::size_t eq = piece.find('=');
        std::string_view name = piece.substr(0, eq);
        std::string_view value;
        if (eq != std::string_view::npos) {
            value = piece.substr(eq + 1);
            // Only the text up to a second "=" is kept: "oauth_token=a=b" sets the key to "a".
            value = value.substr(0, value.find('='));
        }
        if (name == "oauth_token") {
            key_ = value;
        } else if (name == "oauth_token_secret") {
            secret_ = value;
        } else if (name == "oauth_verifier") {
            pin_ = value;
        }
        start = end + 1;
    }
    return true;
}

namespace {

// Example: prefix "P", provider "X" and half "KEY" give "OAUTH_P_X_KEY".
std::string defaultsKey(std::string_view prefix, std::string_view provider, const char* half) {
    return "OAUTH_" + std::string(prefix) + "_" + std::string(provider) + "_" + half;
}

} // namespace

platform::Ref<OAToken> OAToken::initWithUserDefaultsUsingServiceProviderName(std::string_view provider,
                                                                             std::string_view prefix) {
    auto defaults = platform::UserDefaults::standardUserDefaults();
    platform::Value key = defaults->objectForKey(defaultsKey(prefix, provider, "KEY"));
    platform::Value secret = defaults->objectForKey(defaultsKey(prefix, provider, "SECRET"));
    if (!key.isString() || !secret.isString()) {
        return {};
    }
    auto token = platform::make<OAToken>();
    token->initWithKey(key.asString(), secret.asString());
    return token;
}

int OAToken::storeInUserDefaultsWithServiceProviderName(std::string_view provider,
                                                        std::string_view prefix) const {
    auto defaults = platform::UserDefaults::standardUserDefaults();
    defaults->setObject(platform::Value(key_), defaultsKey(prefix, provider, "KEY"));
    defaults->setObject(platform::Value(secret_), defaultsKey(prefix, provider, "SECRET"));
    defaults->synchronize();
    // Always returns 0.
    return 0;
}
