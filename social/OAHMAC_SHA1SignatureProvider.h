// HMAC-SHA1 signatures, Base64-encoded (28 characters).
#pragma once

#include "platform/foundation/Object.h"
#include "social/OASignatureProviding.h"

// A signing provider named "HMAC-SHA1"; OAMutableURLRequest makes one whenever it is given no
// provider.
class OAHMAC_SHA1SignatureProvider : public platform::Object, public OASignatureProviding {
public:
    std::string name() const override { return "HMAC-SHA1"; }
    std::string signClearText(const std::string& text, const std::string& secret) const override;
};
