// An OAuth token (key and secret) and the PIN the user typed, sent as the verifier. Empty strings stand
// for what is not there: an empty key sends no token fields, an empty PIN no verifier.
#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/Object.h"

class OAToken : public platform::Object {
public:
    OAToken() = default;
    bool init();
    bool initWithKey(std::string key, std::string secret);
    // Reads "oauth_token", "oauth_token_secret" and "oauth_verifier" from a form-encoded answer; what is
    // missing stays "". A piece without "=" has an empty value.
    bool initWithHTTPResponseBody(std::string_view body);
    // Null when either half is missing from the user defaults.
    static platform::Ref<OAToken> initWithUserDefaultsUsingServiceProviderName(std::string_view provider,
                                                                               std::string_view prefix);
    int storeInUserDefaultsWithServiceProviderName(std::string_view provider, std::string_view prefix) const;

    const std::string& pin() const { return pin_; }
    void setPin(std::string pin) { pin_ = std::move(pin); }
    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }
    const std::string& secret() const { return secret_; }
    void setSecret(std::string secret) { secret_ = std::move(secret); }

private:
    std::string pin_, key_, secret_;
};
