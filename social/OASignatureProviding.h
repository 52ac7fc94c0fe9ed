// A way of signing an OAuth base string.
#pragma once

#include <string>

class OASignatureProviding {
public:
    virtual ~OASignatureProviding() = default;
    // As sent in "oauth_signature_method".
    virtual std::string name() const = 0;
    virtual std::string signClearText(const std::string& text, const std::string& secret) const = 0;
};
