// An HTTP request that signs itself with OAuth 1.0: `prepare` computes the signature over the method, the
// URL and every parameter and sets the "Authorization" header. The nonce and timestamp are fixed when the
// request is made, so `prepare` may run again. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/net/URLRequest.h"
#include "social/OAConsumer.h"
#include "social/OARequestParameter.h"
#include "social/OASignatureProviding.h"
#include "social/OAToken.h"

class OAMutableURLRequest : public platform::URLRequest {
public:
    OAMutableURLRequest() = default;
    // A null token signs without one; a null provider signs with HMAC-SHA1. Time-out 10 s.
    bool initWithURL(std::string url, OAConsumer* consumer, OAToken* token, std::string realm,
                     OASignatureProviding* signatureProvider);
    bool initWithURL(std::string url, OAConsumer* consumer, OAToken* token, std::string realm,
                     OASignatureProviding* signatureProvider, std::string nonce, std::string timestamp);

    void prepare();
    // The query (GET, DELETE) or the ASCII body split into fully encoded names and values; empty when
    // there is none or the body is not ASCII.
    std::vector<platform::Ref<OARequestParameter>> parameters() const;
    // Into the query (GET, DELETE) or the form-encoded body.
    void setParameters(const std::vector<platform::Ref<OARequestParameter>>& parameters);

    static std::string URLStringWithoutQueryFromURL(std::string_view url);
    // Undoes escapes ("%" without two hexadecimal digits stays itself), then escapes every byte but ASCII
    // letters, digits and "-._~".
    static std::string URLEncodedString(std::string_view text);
    std::string _signatureBaseString() const;

    const std::string& nonce() const { return nonce_; }
    const std::string& timestamp() const { return timestamp_; }
    const std::string& signature() const { return signature_; }
    OAConsumer* consumer() const { return consumer_.get(); }
    OAToken* token() const { return token_.get(); }

private:
    platform::Ref<OAConsumer> consumer_;
    platform::Ref<OAToken> token_;
    std::string realm_, signature_;
    platform::Ref<platform::Object> providerObject_;
    OASignatureProviding* signatureProvider_ = nullptr;
    std::string nonce_, timestamp_;
};
