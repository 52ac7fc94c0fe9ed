// The application's OAuth key and secret.
#pragma once

#include <string>

#include "platform/foundation/Object.h"

// Holds a key and a secret; initWithKey moves both in and always returns true. OAMutableURLRequest
// sends the key as oauth_consumer_key and signs with the encoded secret.
class OAConsumer : public platform::Object {
public:
    OAConsumer() = default;
    bool initWithKey(std::string key, std::string secret) {
        key_ = std::move(key);
        secret_ = std::move(secret);
        return true;
    }
    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }
    const std::string& secret() const { return secret_; }
    void setSecret(std::string secret) { secret_ = std::move(secret); }

private:
    std::string key_, secret_;
};
