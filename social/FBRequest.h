// One call of the Facebook REST API: the standard parameters (method, API key, version, format, and for
// calls other than the two auth methods the session key, a call id that never repeats and "ss"), an MD5
// signature over the string parameters sorted without regard to case, a multipart POST (with an optional
// picture or block of bytes) to the REST endpoint, or for a request without a method a GET of its URL with
// the parameters percent-encoded into the query. The XML answer becomes values (FBXMLHandler); an
// "error_response" or malformed XML becomes an error.
//
// Ownership: the delegate is not kept (a zeroing weak reference); the session is not kept either. A loading
// request keeps itself alive until its answer, failure or `cancel`. Destroying a request cancels its
// connection. Secrets, session keys, signatures and tokens never reach a log line. Main thread only.
#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/net/URLConnection.h"

class FBRequest;
class FBSession;

// Every operation is optional. The implementer derives from platform::Object.
class FBRequestDelegate {
public:
    virtual ~FBRequestDelegate() = default;
    virtual void requestLoading(FBRequest*) {}
    virtual void requestDidReceiveResponse(FBRequest*, platform::URLResponse*) {}
    virtual void requestDidLoad(FBRequest*, const platform::Value& /*result*/) {}
    virtual void requestDidFailWithError(FBRequest*, platform::Error*) {}
    virtual void requestWasCancelled(FBRequest*) {}
};

class FBRequest : public platform::Object, public platform::URLConnectionDelegate {
public:
    static constexpr const char* kBoundary = "3i2ndDfv2rTHiSisAbouNdArYfORhtTPEefj3q2f";
    static constexpr const char* kAPIVersion = "1.0";
    static constexpr const char* kAPIFormat = "XML";
    static constexpr const char* kUserAgent = "FacebookConnect";
    static constexpr double kTimeoutInterval = 60;

    static platform::Ref<FBRequest> request();
    static platform::Ref<FBRequest> requestWithSession(FBSession* session);
    static platform::Ref<FBRequest> requestWithDelegate(FBRequestDelegate* delegate);
    static platform::Ref<FBRequest> requestWithSession(FBSession* session, FBRequestDelegate* delegate);

    FBRequest() = default;
    ~FBRequest() override;
    bool initWithSession(FBSession* session);

    bool loading() const { return connection_ != nullptr; }
    // Wall time (Unix seconds) the exchange started; 0 before.
    double timestamp() const { return timestamp_; }
    // An image object (sent as PNG), bytes, or null.
    const platform::Value& dataParam() const { return dataParam_; }
    const platform::Value::Dictionary& params() const { return params_; }
    const std::optional<std::string>& method() const { return method_; }
    const std::string& url() const { return url_; }
    const platform::Value& userInfo() const { return userInfo_; }
    void setUserInfo(platform::Value userInfo) { userInfo_ = std::move(userInfo); }
    FBRequestDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(FBRequestDelegate* delegate) { delegate_ = delegate; }
    FBSession* session() const { return session_.get(); }

    void call(const std::string& method, const platform::Value::Dictionary& params);
    void call(const std::string& method, const platform::Value::Dictionary& params,
              const platform::Value& dataParam);
    // Sends the parameters as they are, unsigned, to `url` with GET.
    void post(const std::string& url, const platform::Value::Dictionary& params);
    // Stops a loading request (the delegate hears `requestWasCancelled`) or takes a waiting one out of the
    // session's queue; nothing else.
    void cancel();
    std::string description() const;
    // Starts the exchange; called by the session's throttle.
    void connect();

    // The pieces of a call, visible for checking.
    std::string generateSig() const;
    platform::Bytes generatePostBody() const;
    std::string generateGetURL() const;
    // The parameters as log lines show them: secrets, keys, signatures and tokens masked.
    static std::string maskedDescription(const platform::Value::Dictionary& params);

    void connectionDidReceiveResponse(platform::URLConnection*, platform::URLResponse* response) override;
    void connectionDidReceiveData(platform::URLConnection*, const platform::Bytes& data) override;
    void connectionDidFinishLoading(platform::URLConnection*) override;
    void connectionDidFailWithError(platform::URLConnection*, platform::Error* error) override;

    // Parses an answer: the values, or null with `*error` set.
    static platform::Value parseXMLResponse(const platform::Bytes& data,
                                            platform::Ref<platform::Error>* error);

protected:
    // For requests that only carry parameters (cached copies); a call replaces them.
    void replaceParams(platform::Value::Dictionary params) { params_ = std::move(params); }

private:
    bool isAuthMethod() const;
    void handleResponseData(const platform::Bytes& data);
    void finish();

    platform::Weak<FBSession> session_;
    platform::Weak<FBRequestDelegate> delegate_;
    std::string url_;
    std::optional<std::string> method_;
    platform::Value userInfo_;
    platform::Value::Dictionary params_;
    platform::Value dataParam_;
    double timestamp_ = 0;
    platform::Ref<platform::URLConnection> connection_;
    platform::Bytes responseText_;
    platform::Ref<FBRequest> self_;
};
