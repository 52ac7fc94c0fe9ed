// Plain-text "signatures": the signing key itself.
#pragma once

#include "platform/foundation/Object.h"
#include "social/OASignatureProviding.h"

// Named "PLAINTEXT", it ignores the base string and returns the key it is given, which prepare
// builds as consumer secret, "&", token secret.
class OAPlaintextSignatureProvider : public platform::Object, public OASignatureProviding {
public:
    std::string name() const override { return "PLAINTEXT"; }
    std::string signClearText(const std::string&, const std::string& secret) const override { return secret; }
};
