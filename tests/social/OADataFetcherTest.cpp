/*
 * Tests OAuth-signed fetches against a fake Twitter server. A blocking fetcher and an asynchronous
 * one each send a signed token request and report through selectors to a recorder, and the tests
 * compare the recorder's text lines. Cases cover a verified signature, a signature refused because
 * of a wrong consumer secret, a closed port, and cancelling an asynchronous fetch.
 */
#include "social/OADataFetcher.h"

#include <gtest/gtest.h>

#include "social/OAAsynchronousDataFetcher.h"
#include "tests/support/social/FakeTwitter.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ManualClockFixture.h"

namespace oa_data_fetcher_test {

// Turns each callback into one line, so a test compares the whole order and outcome of calls at
// once; a missing response prints status 0.
class FetchRecorder : public platform::Object {
public:
    std::vector<std::string> lines;
    void finished(OAServiceTicket* ticket, const platform::Bytes& data) {
        lines.push_back(std::string("finish ") + (ticket->didSucceed() ? "ok " : "failed ") +
                        std::to_string(ticket->response() ? ticket->response()->statusCode() : 0) + " " +
                        std::string(data.begin(), data.end()));
    }
    void failed(OAServiceTicket* ticket, platform::Error* error) {
        lines.push_back(std::string("fail ") + (ticket->didSucceed() ? "ok" : "failed") +
                        (error ? " error" : " no error"));
    }
};

class OADataFetcherTest : public ManualClockFixture {
protected:
    void SetUp() override {
        ManualClockFixture::SetUp();
        // The fake holds the same key and secret that tokenRequest signs with, so passing any
        // other secret makes the signature fail.
        fake.setConsumer("consumer", "consumersecret");
    }

    platform::Ref<OAMutableURLRequest> tokenRequest(const std::string& url, const std::string& secret) {
        auto consumer = platform::make<OAConsumer>();
        consumer->initWithKey("consumer", secret);
        auto request = platform::make<OAMutableURLRequest>();
        request->initWithURL(url, consumer.get(), nullptr, {}, nullptr);
        request->setHTTPMethod("POST");
        return request;
    }

    void fetch(OAMutableURLRequest* request) {
        platform::make<OADataFetcher>()->fetchDataWithRequest(
            request, recorder.get(), SEL(FetchRecorder, finished), SEL(FetchRecorder, failed));
    }

    fixtures::FakeTwitter fake;
    platform::Ref<FetchRecorder> recorder = platform::make<FetchRecorder>();
};

TEST_F(OADataFetcherTest, ABlockingTokenRequestIsSignedAndVerified) {
    auto request = tokenRequest(fake.url("oauth/request_token"), "consumersecret");
    // A space and a plus in the value put parameter encoding to the test inside the signature.
    request->setParameters({OARequestParameter::requestParameterWithName("x_auth_mode", "a b+c")});
    fetch(request.get());
    EXPECT_EQ(recorder->lines,
              std::vector<std::string>{std::string("finish ok 200 ") + fixtures::FakeTwitter::kRequestToken});
    ASSERT_EQ(fake.requests().size(), 1u);
    // An empty result means the fake found no fault with the OAuth header and signature.
    EXPECT_EQ(fake.verifyOAuth(fake.requests()[0], ""), "");
}

TEST_F(OADataFetcherTest, ARefusedSignatureReachesFinishWithAFailedTicket) {
    fetch(tokenRequest(fake.url("oauth/request_token"), "wrong").get());
    // A 401 answer is still a completed HTTP exchange, so it reaches finished with a failed ticket
    // and an empty body, not failed.
    EXPECT_EQ(recorder->lines, std::vector<std::string>{"finish failed 401 "});
}

TEST_F(OADataFetcherTest, AClosedPortReachesFail) {
    fixtures::ClosedPort closed;
    fetch(tokenRequest("http://127.0.0.1:" + std::to_string(closed.port()) + "/oauth/request_token", "s")
              .get());
    // With no connection at all, failed runs with an error.
    EXPECT_EQ(recorder->lines, std::vector<std::string>{"fail failed error"});
}

TEST_F(OADataFetcherTest, AsynchronousFetchFinishesAndACancelledOneCallsNothing) {
    auto fetcher = OAAsynchronousDataFetcher::asynchronousFetcherWithRequest(
        tokenRequest(fake.url("oauth/request_token"), "consumersecret").get(), recorder.get(),
        SEL(FetchRecorder, finished), SEL(FetchRecorder, failed));
    fetcher->start();
    // Pumps the main run loop until a callback lands, with 30 as the limit.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !recorder->lines.empty(); }, 30));
    EXPECT_EQ(recorder->lines,
              std::vector<std::string>{std::string("finish ok 200 ") + fixtures::FakeTwitter::kRequestToken});

    recorder->lines.clear();
    auto cancelled = OAAsynchronousDataFetcher::asynchronousFetcherWithRequest(
        tokenRequest(fake.url("oauth/request_token"), "consumersecret").get(), recorder.get(),
        SEL(FetchRecorder, finished), SEL(FetchRecorder, failed));
    cancelled->start();
    cancelled->cancel();
    // A cancelled connection calls nothing, not even for an event already on its way.
    for (int i = 0; i < 5; ++i)
        platform::RunLoop::main().runOnce();
    EXPECT_TRUE(recorder->lines.empty());
}

} // namespace oa_data_fetcher_test
