/*
 * Serves error statuses from a loopback server and checks the failure a request's delegate
 * receives. The error must be in the URL error domain, carry the status as its code, have a
 * readable text that names the status when a name is expected, and have no user info. Each case
 * sends a fresh request with its own delegate and waits on the main run loop for the error.
 */
#include "uitoolkit/network/TTRequestLoader.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempSandbox.h"
#include "tests/uitoolkit/ToolkitQueueFixture.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLDataResponse.h"
#include "uitoolkit/network/TTURLRequest.h"
#include "uitoolkit/network/TTURLRequestQueue.h"

namespace tt_request_loader_test {

using fixtures::LoopbackAnswer;
using platform::Ref;

struct FailureKeeper : platform::Object, TTURLRequestDelegate {
    // Keeps the error handed to the delegate, and the run-loop wait polls for it becoming
    // non-null.
    void request(TTURLRequest*, platform::Error* e) override { error.reset(e); }
    Ref<platform::Error> error;
};

class TTRequestLoaderTest : public ToolkitQueueFixture {
protected:
    fixtures::TempSandbox sandbox;
};

// An error status fails the load with the status as the code and a text a person can read (an alert shows
// it).
TEST_F(TTRequestLoaderTest, AnErrorStatusFailsWithTheStatusAndAReadableText) {
    struct Case {
        int status;
        std::string text;
    };
    // The 418 case expects the number alone, while 500 and 404 also carry their reason phrase in
    // parentheses.
    const Case cases[] = {
        {500, "The server answered with an error (HTTP 500 Internal Server Error)."},
        {404, "The server answered with an error (HTTP 404 Not Found)."},
        {418, "The server answered with an error (HTTP 418)."},
    };
    fixtures::LoopbackServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        std::string path = "/status" + std::to_string(c.status);
        // Each status gets its own path and a fresh keeper and request, so an answer or error from
        // one case cannot satisfy the next.
        server.answer("GET", path, LoopbackAnswer::text("body", c.status));
        Ref<FailureKeeper> keeper = platform::make<FailureKeeper>();
        Ref<TTURLRequest> request = TTURLRequest::requestWithURL(server.url(path), keeper.get());
        request->setCachePolicy(kCacheNetwork);
        request->setResponse(platform::make<TTURLDataResponse>().get());
        request->send();
        // The main loop runs until the error arrives, with 30 as the limit. ASSERT ends the case
        // if it never comes, before the error is read.
        ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return keeper->error != nullptr; }, 30));
        EXPECT_EQ(keeper->error->domain(), platform::kURLErrorDomain);
        EXPECT_EQ(keeper->error->code(), c.status);
        EXPECT_EQ(keeper->error->localizedDescription(), c.text);
        EXPECT_TRUE(keeper->error->userInfo().isNull());
    }
}

} // namespace tt_request_loader_test
