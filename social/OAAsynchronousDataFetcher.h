// An OAuth fetch on the main run loop: `start` signs and opens the connection; the delegate hears finish
// (ticket, data; any status, the ticket telling whether it was below 400) or fail (ticket, error).
// `cancel` stops it and calls nothing. The fetcher holds its request, and its connection until it ends.
#pragma once

#include "platform/net/URLConnection.h"
#include "social/OADataFetcher.h"

class OAAsynchronousDataFetcher : public platform::Object, public platform::URLConnectionDelegate {
public:
    using FinishSelector = OADataFetcher::FinishSelector;
    using FailSelector = OADataFetcher::FailSelector;

    OAAsynchronousDataFetcher() = default;
    static platform::Ref<OAAsynchronousDataFetcher>
    asynchronousFetcherWithRequest(OAMutableURLRequest* request, platform::Object* delegate,
                                   FinishSelector didFinish, FailSelector didFail);
    bool initWithRequest(OAMutableURLRequest* request, platform::Object* delegate, FinishSelector didFinish,
                         FailSelector didFail);
    ~OAAsynchronousDataFetcher() override;

    void start();
    void cancel();

    void connectionDidReceiveResponse(platform::URLConnection*, platform::URLResponse* response) override;
    void connectionDidReceiveData(platform::URLConnection*, const platform::Bytes& data) override;
    void connectionDidFinishLoading(platform::URLConnection*) override;
    void connectionDidFailWithError(platform::URLConnection*, platform::Error* error) override;

private:
    platform::Ref<OAMutableURLRequest> request_;
    platform::Ref<platform::URLResponse> response_;
    platform::Ref<platform::URLConnection> connection_;
    platform::Bytes responseData_;
    platform::Weak<platform::Object> delegate_;
    FinishSelector didFinishSelector_;
    FailSelector didFailSelector_;
};
