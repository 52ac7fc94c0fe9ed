/*
 * Tests FBRequest against a loopback server and, in one test, against the fake Facebook service.
 * It covers how calls are signed and which fields they carry, the exact multipart bytes of a
 * picture upload, and how a post without a method becomes an escaped GET. It also covers the
 * throttle of three calls per two-second burst on the monotonic clock, cancelling, delegate
 * lifetime, default endpoints, call ids, how answers reach the delegate, log redaction and XML
 * parsing. The fixture's call() creates each request on the fixture session and keeps a reference
 * in requests, so TearDown can cancel anything still loading or queued. Recorder collects the
 * delegate events. parts and fields read the body a request builds, not the bytes the server saw.
 */
#include "social/FBRequest.h"

#include <gtest/gtest.h>

#include "platform/crypto/MD5.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieStorage.h"
#include "platform/net/NetworkSettings.h"
#include "platform/ui/Image.h"
#include "social/FBEndpoints.h"
#include "social/FBSession.h"
#include "tests/support/social/FakeFacebook.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ManualClockFixture.h"
#include "tests/support/TempSandbox.h"

namespace fb_request_test {

using fixtures::LoopbackAnswer;
using fixtures::LoopbackServer;
using platform::Bytes;
using platform::make;
using platform::Ref;
using platform::Value;

// The manual clock's wall time when a test starts, in whole seconds.
constexpr const char* kStartCallId = "1767225600";

// Stores each delegate callback as a name in order, together with the last result or error.
struct Recorder : platform::Object, FBRequestDelegate {
    void requestLoading(FBRequest*) override { events.push_back("loading"); }
    void requestDidLoad(FBRequest*, const Value& value) override {
        events.push_back("load");
        result = value;
    }
    void requestDidFailWithError(FBRequest*, platform::Error* e) override {
        events.push_back("fail");
        error.reset(e);
    }
    void requestWasCancelled(FBRequest*) override { events.push_back("cancelled"); }
    // Ended means an error, a non-null result, or "load" as the latest event; the last covers an
    // answer that parses to a null value.
    bool ended() const { return error || !result.isNull() || (!events.empty() && events.back() == "load"); }

    std::vector<std::string> events;
    Value result;
    Ref<platform::Error> error;
};

// The parts of a multipart body: name (or filename) and contents, in order.
std::vector<std::pair<std::string, std::string>> parts(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> out;
    // Parts begin after "--" plus the boundary; the final delimiter carries a further "--", which
    // ends the loop.
    const std::string delimiter = std::string("--") + FBRequest::kBoundary;
    size_t pos = body.find(delimiter);
    while (pos != std::string::npos) {
        pos += delimiter.size();
        if (body.compare(pos, 2, "--") == 0) break;
        size_t headEnd = body.find("\r\n\r\n", pos);
        size_t next = body.find("\r\n" + delimiter, pos);
        // A part with no blank line after its headers, or with no following delimiter, ends the
        // scan rather than reading past the body.
        if (headEnd == std::string::npos || next == std::string::npos) break;
        std::string head = body.substr(pos, headEnd - pos);
        // For the picture part, name=" matches inside filename=", so that part's name comes out as
        // photo.
        size_t q = head.find("name=\"");
        std::string name = head.substr(q + 6, head.find('"', q + 6) - q - 6);
        // Skipping the four bytes of the blank line, the contents run up to the CRLF before the
        // next delimiter. For example, "--B\r\n…name=\"v\"\r\n\r\n1.0\r\n--B--" gives {v, 1.0}.
        out.emplace_back(name, body.substr(headEnd + 4, next - headEnd - 4));
        // Steps over the CRLF, so the next find lands on the delimiter that opens the following
        // part.
        pos = next + 2;
    }
    return out;
}

// The multipart body a call builds.
std::string bodyOf(const FBRequest* request) {
    Bytes body = request->generatePostBody();
    return std::string(body.begin(), body.end());
}

// If a name repeats, the later part's value wins.
std::map<std::string, std::string> fields(const std::string& body) {
    std::map<std::string, std::string> out;
    for (auto& [name, value] : parts(body))
        out[name] = value;
    return out;
}

class FBRequestTest : public ManualClockFixture {
protected:
    void SetUp() override {
        ManualClockFixture::SetUp();
        // A default answer, so every call that sets no answer of its own succeeds.
        server.answer("POST", "/restserver.php", LoopbackAnswer::text("<ok>1</ok>", 200));
        FBEndpoints endpoints;
        endpoints.restURL = server.url("/restserver.php");
        endpoints.videoURL = server.url("/video/restserver.php");
        endpoints.siteURL = server.url("/");
        FBEndpoints::set(endpoints);
        session = make<FBSession>();
        session->initWithKey("KEY", std::string("APPSECRET"), std::nullopt);
    }
    void TearDown() override {
        // Cancels each request, including any the throttle still holds, so nothing from this test
        // goes out during the next one.
        for (auto& r : requests)
            r->cancel();
        requests.clear();
        session = nullptr;
        FBSession::setSession(nullptr);
        FBEndpoints::reset();
        platform::CookieStorage::purgeSharedCookieStorage();
        ManualClockFixture::TearDown();
    }

    Ref<FBRequest> call(const std::string& method, Value::Dictionary params = {}, Value data = {}) {
        Ref<FBRequest> request = FBRequest::requestWithSession(session.get(), recorder.get());
        requests.push_back(request);
        // A null data value picks the call without an attachment; anything else, such as a
        // picture, is sent as the file part.
        if (data.isNull())
            request->call(method, params);
        else
            request->call(method, params, data);
        return request;
    }
    std::vector<fixtures::LoopbackRequest> waitFor(size_t count) {
        // Waits until the server has seen count requests in total and returns all of them, oldest
        // first, so callers that make several calls pass a running count.
        EXPECT_TRUE(server.waitForRequests(count));
        return server.requests();
    }
    bool runUntilEnded() {
        return platform::RunLoop::main().runUntil([this] { return recorder->ended(); }, 30);
    }

    fixtures::TempSandbox sandbox;
    LoopbackServer server;
    Ref<FBSession> session;
    Ref<Recorder> recorder = make<Recorder>();
    std::vector<Ref<FBRequest>> requests;
};

TEST_F(FBRequestTest, ParametersAreSignedInCaseInsensitiveOrderWithTheRightSecret) {
    struct Case {
        const char* name;
        bool withSession;
        const char* method;
        Value::Dictionary params;
        std::map<std::string, std::string> expected;
        std::vector<std::string> absent;
    };
    // Each case lists the fields that must be sent with their values, and the fields that must be
    // missing. The number 5 under n is sent as the text "5". Only the first case checks call_id
    // against the start time.
    const Case cases[] = {
        {"no session: the application secret",
         false,
         "facebook.test",
         {{"b", "2"}, {"A", "1"}, {"c", "3"}, {"n", 5}},
         {{"call_id", kStartCallId}, {"n", "5"}, {"sig", "4bd2fad8fff24d8e59dd8af5ce10c75e"}},
         {"session_key", "ss"}},
        {"session with a secret: its secret, ss and key",
         true,
         "facebook.test",
         {{"b", "2"}, {"A", "1"}, {"c", "3"}},
         {{"session_key", "SK"}, {"ss", "1"}, {"sig", "4b24ae959a76a1fcda6cfd1dee5c2472"}},
         {}},
        {"auth method: application secret, no key, call id or ss",
         true,
         "facebook.auth.getSession",
         {{"auth_token", "TOK"}},
         {{"method", "facebook.auth.getSession"}, {"sig", "e3d295cd76f0f9a23027521af7c475ce"}},
         {"session_key", "call_id", "ss"}},
    };
    // The server's request list grows across cases, hence the running count and back().
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh session per case, so a session begun in one case does not carry into the next.
        session = make<FBSession>();
        session->initWithKey("KEY", std::string("APPSECRET"), std::nullopt);
        if (c.withSession) session->begin(42, "SK", std::string("SESSSECRET"), std::nullopt);
        call(c.method, c.params);
        EXPECT_EQ(waitFor(++sent).back().header("Content-Type"),
                  std::string("multipart/form-data; boundary=") + FBRequest::kBoundary);
        auto sentFields = fields(bodyOf(requests.back().get()));
        EXPECT_EQ(sentFields["api_key"], "KEY");
        EXPECT_EQ(sentFields["v"], "1.0");
        EXPECT_EQ(sentFields["format"], "XML");
        for (auto& [name, value] : c.expected)
            EXPECT_EQ(sentFields[name], value) << name;
        for (auto& name : c.absent)
            EXPECT_EQ(sentFields.count(name), 0u) << name;
    }
}

TEST_F(FBRequestTest, TheFakeServiceFindsEverySignatureValid) {
    // The fake's own digest first: the check below is only as good as it.
    for (auto [text, hex] : std::vector<std::pair<std::string, std::string>>{
             {"", "d41d8cd98f00b204e9800998ecf8427e"},
             {"abc", "900150983cd24fb0d6963f7d28e17f72"},
             {std::string(8, '0') + std::string(72, 'x'),
              platform::md5Hex(std::string(8, '0') + std::string(72, 'x'))},
             {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
              "57edf4a22be3c955ac49da2e2107b67a"}})
        EXPECT_EQ(fixtures::fakeMD5Hex(text), hex) << text.size();

    // A separate fake service for this test; only the REST endpoint points at it.
    fixtures::FakeFacebook fake;
    fake.setSession(42, "SK", "SESSSECRET");
    // The last case sends the number n, which the fake is told to leave out of its signature
    // check.
    fake.setUnsignedNames({"n"});
    FBEndpoints endpoints;
    endpoints.restURL = fake.restURL();
    FBEndpoints::set(endpoints);
    struct Case {
        const char* name;
        std::optional<std::string> sessionSecret; // none: no session at all
        bool begun;
        const char* method;
        Value::Dictionary params;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {"no session",
         std::nullopt,
         false,
         "facebook.test",
         {{"b", "2"}, {"A", "1"}, {"c", "3"}},
         {"call_id"},
         {"session_key", "ss"}},
        {"session secret",
         "SESSSECRET",
         true,
         "facebook.test",
         {{"b", "2"}, {"A", "1"}},
         {"session_key", "ss", "call_id"},
         {}},
        {"session without a secret",
         std::nullopt,
         true,
         "facebook.test",
         {{"x", "y"}},
         {"session_key", "call_id"},
         {"ss"}},
        {"auth method",
         "SESSSECRET",
         true,
         "facebook.auth.getSession",
         {{"auth_token", "T"}},
         {"auth_token"},
         {"session_key", "call_id", "ss"}},
        {"a number goes unsigned", std::nullopt, false, "facebook.test", {{"n", 5}, {"a", "1"}}, {"n"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session = make<FBSession>();
        session->initWithKey("KEY", std::string("APPSECRET"), std::nullopt);
        // A nullopt secret with begun set gives a session without a secret, so no ss field should
        // go out.
        if (c.begun) session->begin(42, "SK", c.sessionSecret, std::nullopt);
        // A new recorder per case, so ended() reflects only this case's call.
        recorder = make<Recorder>();
        // Two seconds end any earlier burst, so each call starts at once instead of queuing behind
        // the throttle.
        clock.advance(2);
        call(c.method, c.params);
        ASSERT_TRUE(runUntilEnded());
        auto calls = fake.calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_TRUE(calls.back().signatureValid);
        EXPECT_EQ(calls.back().method, c.method);
        for (auto& name : c.present)
            EXPECT_EQ(calls.back().params.count(name), 1u) << name;
        for (auto& name : c.absent)
            EXPECT_EQ(calls.back().params.count(name), 0u) << name;
    }
    EXPECT_EQ(fake.problems(), std::vector<std::string>{});

    // A signature made with another secret is refused.
    fake.setApplication("KEY", "OTHERSECRET");
    recorder = make<Recorder>();
    clock.advance(2);
    call("facebook.test");
    ASSERT_TRUE(runUntilEnded());
    EXPECT_FALSE(fake.calls().back().signatureValid);
    ASSERT_TRUE(recorder->error);
    EXPECT_EQ(recorder->error->code(), 104);
}

TEST_F(FBRequestTest, ACallWithAPictureSendsTheseExactBytes) {
    Ref<platform::Image> image =
        platform::Image::imageWithPixels(Bytes{255, 0, 0, 255}, 1, 1, platform::ImagePixelFormat::RGBA8);
    ASSERT_TRUE(image);
    call("facebook.photos.upload", {{"caption", "Hi"}, {"aid", "7"}}, Value(image));
    auto seen = waitFor(1);
    std::vector<fixtures::FakeFacebook::Part> parsedParts;

    const std::string b = FBRequest::kBoundary;
    // Expected wire bytes: the caller's parameters in the order given, then method, api_key, v,
    // format, call_id and sig, each closed by a delimiter. The PNG part comes last under filename
    // photo, followed by the final delimiter ending in "--".
    std::string expected = "--" + b + "\r\n";
    for (auto [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"caption", "Hi"},
                                                          {"aid", "7"},
                                                          {"method", "facebook.photos.upload"},
                                                          {"api_key", "KEY"},
                                                          {"v", "1.0"},
                                                          {"format", "XML"},
                                                          {"call_id", kStartCallId},
                                                          {"sig", "087659ee1c72860c8d476b09cb33671b"}})
        expected +=
            "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n--" + b + "\r\n";
    Bytes png = image->pngRepresentation();
    expected += "Content-Disposition: form-data; filename=\"photo\"\r\nContent-Type: image/png\r\n\r\n";
    expected += std::string(png.begin(), png.end()) + "\r\n--" + b + "--\r\n";

    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/restserver.php");
    EXPECT_EQ(seen[0].body, expected) << "the bytes on the wire";
    EXPECT_EQ(fixtures::FakeFacebook::parseMultipart(seen[0].body, b, parsedParts), true);
    // Nine parts: eight text fields plus the picture.
    EXPECT_EQ(parsedParts.size(), 9u);
    EXPECT_EQ(seen[0].header("Content-Type"), "multipart/form-data; boundary=" + b);
    EXPECT_EQ(seen[0].header("User-Agent"), "FacebookConnect");
}

TEST_F(FBRequestTest, APostWithoutAMethodIsAnEscapedUnsignedGet) {
    Ref<FBRequest> request = FBRequest::requestWithSession(session.get(), recorder.get());
    requests.push_back(request);
    // The parameters are appended to the existing query with "&". The space, "&", "=", ":" and
    // each UTF-8 byte are percent-escaped, so "a b" becomes a%20b.
    request->post(server.url("/page?x=1"), {{"a b", "c&d=\xC3\xA9"}, {"next", "fbconnect:success"}});
    auto seen = waitFor(1);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/page?x=1&a%20b=c%26d%3D%C3%A9&next=fbconnect%3Asuccess");
    // The description shows only the base URL, without the appended parameters.
    EXPECT_EQ(request->description(), "<FBRequest " + server.url("/page?x=1") + ">");
}

TEST_F(FBRequestTest, ThrottleStartsThreeCallsPerBurstOfTwoSeconds) {
    struct Case {
        std::vector<double> calls, starts;
    };
    // Rows pair call times with the start times expected. Seven calls at 0 start as three at 0,
    // three at 2 and one at 4. Calls at 0, 1.5, 1.5 and 1.5 share the burst that began at 0, so
    // the fourth waits until 2. Three calls exactly at 2 start at once because the burst has
    // ended.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 2}},
        {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 2, 2, 2, 4}},
        {{0, 0, 0, 2, 2, 2}, {0, 0, 0, 2, 2, 2}},
        {{0, 1.5, 1.5, 1.5}, {0, 1.5, 1.5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.calls));
        session = make<FBSession>();
        session->initWithKey("KEY", std::string("APPSECRET"), std::nullopt);
        // Records the time since its own creation whenever a request starts loading.
        struct Starts : platform::Object, FBRequestDelegate {
            void requestLoading(FBRequest*) override { times.push_back(platform::Clock::now() - t0); }
            double t0 = platform::Clock::now();
            std::vector<double> times;
        };
        Ref<Starts> starts = make<Starts>();
        // Adds half-second ticks up to 5 s, so the run loop gets passes at which held calls can
        // start; the calls due at a repeated time are all issued at its first occurrence.
        std::vector<double> steps = c.calls;
        for (double t = 0.5; t <= 5; t += 0.5)
            steps.push_back(t);
        std::sort(steps.begin(), steps.end());
        size_t next = 0;
        for (double t : steps) {
            // Advances by the gap between t and the time already elapsed, so the clock lands
            // exactly on t.
            advanceAndRun(t - (platform::Clock::now() - starts->t0));
            for (; next < c.calls.size() && c.calls[next] == t; ++next) {
                Ref<FBRequest> r = FBRequest::requestWithSession(session.get(), starts.get());
                requests.push_back(r);
                r->call("facebook.test", {});
            }
        }
        EXPECT_EQ(starts->times, c.starts);
        EXPECT_EQ(session->queuedRequestCount(), 0u);
    }
}

TEST_F(FBRequestTest, ABurstEndsExactlyTwoSecondsAfterItsFirstCall) {
    struct Case {
        double after;
        bool startsAtOnce;
    };
    // 1.999 s after a full burst the fourth call is held; at exactly 2.0 s, or later, it starts at
    // once.
    for (const Case c : {Case{1.999, false}, Case{2.0, true}, Case{2.5, true}}) {
        SCOPED_TRACE(c.after);
        session = make<FBSession>();
        session->initWithKey("KEY", std::string("APPSECRET"), std::nullopt);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(call("facebook.test")->loading());
        clock.advance(c.after);
        Ref<FBRequest> next = call("facebook.test");
        EXPECT_EQ(next->loading(), c.startsAtOnce);
        EXPECT_EQ(session->queuedRequestCount(), c.startsAtOnce ? 0u : 1u);
        // Lets any held call go out before the next case, so it cannot start while that case
        // counts.
        advanceAndRun(2);
    }
}

TEST_F(FBRequestTest, TheThrottleFollowsTheMonotonicClockNotTheWallClock) {
    const double wall = platform::Clock::wallTime();
    for (int i = 0; i < 4; ++i)
        call("facebook.test");
    // Three of the four start; the fourth is held.
    ASSERT_EQ(session->queuedRequestCount(), 1u);
    // The wall clock jumps a day ahead: no time has passed for the burst.
    clock.setWallTime(wall + 86400);
    call("facebook.test");
    EXPECT_EQ(session->queuedRequestCount(), 2u);
    // And a day back: the held calls still go out 2 s after the burst began.
    clock.setWallTime(wall - 86400);
    advanceAndRun(1.5);
    // Only 1.5 s has passed on the monotonic clock despite the wall jumps, so both calls are still
    // held; the next 0.5 s releases them, making five starts in all.
    EXPECT_EQ(session->queuedRequestCount(), 2u);
    advanceAndRun(0.5);
    EXPECT_EQ(session->queuedRequestCount(), 0u);
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "loading"), 5);
}

TEST_F(FBRequestTest, ARequestWhoseDelegateWentAnswersNobody) {
    Ref<Recorder> gone = make<Recorder>();
    Ref<FBRequest> request = FBRequest::requestWithSession(session.get(), gone.get());
    requests.push_back(request);
    request->call("facebook.test", {});
    EXPECT_EQ(gone->events, (std::vector<std::string>{"loading"}));
    // Dropping the only reference to the delegate clears the request's delegate pointer, yet the
    // request still completes and reaches the server.
    gone = nullptr;
    EXPECT_EQ(request->delegate(), nullptr);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !request->loading(); }, 30));
    EXPECT_EQ(waitFor(1).size(), 1u);
}

TEST_F(FBRequestTest, TheEndpointsDefaultToHttps) {
    // Restores the built-in endpoints in place of the loopback ones set up by the fixture.
    FBEndpoints::reset();
    const FBEndpoints endpoints = FBEndpoints::current();
    for (const std::string& url :
         {session->apiURL(), session->apiSecureURL(), endpoints.videoURL, endpoints.siteURL}) {
        SCOPED_TRACE(url);
        Ref<platform::URL> parsed = platform::URL::make(url);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->scheme(), "https");
    }
    EXPECT_EQ(call("facebook.test")->url(), session->apiURL());
    // A video upload goes to the video endpoint; other methods go to the API URL.
    EXPECT_EQ(call("facebook.video.upload")->url(), endpoints.videoURL);
}

TEST_F(FBRequestTest, ACancelledWaitingCallNeverGoesOut) {
    for (int i = 0; i < 4; ++i)
        call("facebook.test");
    // The fourth call waits behind the throttle, and cancelling it empties the queue without its
    // ever reporting loading.
    EXPECT_EQ(session->queuedRequestCount(), 1u);
    requests.back()->cancel();
    EXPECT_EQ(session->queuedRequestCount(), 0u);
    EXPECT_EQ(recorder->events, (std::vector<std::string>(3, "loading")));
    advanceAndRun(3);
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "loading"), 3);
    // Even after 3 s only the three calls that started reach the server.
    EXPECT_EQ(waitFor(3).size(), 3u);
}

TEST_F(FBRequestTest, CallIdsNeverRepeatWithinASecond) {
    call("facebook.a");
    call("facebook.b");
    std::set<std::string> ids;
    for (auto& r : requests)
        ids.insert(fields(bodyOf(r.get()))["call_id"]);
    // Two calls made at the same clock time still get ids one second apart, the first matching the
    // start time.
    EXPECT_EQ(ids, (std::set<std::string>{"1767225600", "1767225601"}));
}

TEST_F(FBRequestTest, AnswersReachTheDelegateAsValuesOrErrors) {
    struct Case {
        const char* answer;
        Value result;
        int errorCode;
    };
    // A list response becomes an array of dictionaries. An error_response becomes an error
    // carrying error_code, error_msg as description and request_args in userInfo. Malformed XML
    // also fails; its -1 only marks it as a failure that skips the error_response checks.
    const Case cases[] = {
        {"<users_getInfo_response list=\"true\"><user><name>A</name></user></users_getInfo_response>",
         Value(Value::Array{Value(Value::Dictionary{{"name", "A"}})}), 0},
        {"<error_response><error_code>102</error_code><error_msg>Session key invalid</error_msg>"
         "<request_args list=\"true\"><arg><key>method</key></arg></request_args></error_response>",
         Value(), 102},
        {"<broken>", Value(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        server.answer("POST", "/restserver.php", LoopbackAnswer::text(c.answer));
        recorder = make<Recorder>();
        clock.advance(2);
        call("facebook.users.getInfo");
        ASSERT_TRUE(runUntilEnded());
        if (c.errorCode == 0) {
            EXPECT_EQ(recorder->events, (std::vector<std::string>{"loading", "load"}));
            EXPECT_EQ(recorder->result, c.result);
        } else {
            EXPECT_EQ(recorder->events, (std::vector<std::string>{"loading", "fail"}));
            ASSERT_TRUE(recorder->error);
        }
        if (c.errorCode > 0) {
            // The error domain is the host the answer came from, here the loopback address.
            EXPECT_EQ(recorder->error->domain(), "127.0.0.1");
            EXPECT_EQ(recorder->error->code(), 102);
            EXPECT_EQ(recorder->error->localizedDescription(), "Session key invalid");
            EXPECT_EQ(recorder->error->userInfo()["request_args"].size(), 1u);
        }
    }
}

TEST_F(FBRequestTest, CancelStopsALoadingCallAndTellsTheDelegate) {
    // A held answer keeps the request loading, so cancel meets it mid-flight; release at the end
    // frees the server.
    server.answer("POST", "/restserver.php", LoopbackAnswer::text("<ok/>").held());
    Ref<FBRequest> r = call("facebook.test");
    EXPECT_TRUE(r->loading());
    r->cancel();
    EXPECT_FALSE(r->loading());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"loading", "cancelled"}));
    server.release();
}

TEST_F(FBRequestTest, LogLinesHideKeysSecretsAndSignatures) {
    session->begin(42, "SESSIONKEY123", std::string("SESSIONSECRET456"), std::nullopt);
    platform::LogCapture capture;
    // Values passed under auth_token, session_key, sig, ss and generate_session_secret must be
    // hidden in the log, as must the session's own key and secret; "visible" shows that logging
    // did happen.
    call("facebook.test", {{"auth_token", "TOKEN789"},
                           {"session_key", "CALLERKEY"},
                           {"sig", "CALLERSIG"},
                           {"ss", "CALLERSS"},
                           {"generate_session_secret", "CALLERSECRET"},
                           {"visible", "yes"}});
    ASSERT_TRUE(runUntilEnded());
    ASSERT_TRUE(capture.contains("FBRequest method:facebook.test"));
    EXPECT_TRUE(capture.contains("yes"));
    for (const char* secret : {"SESSIONKEY123", "SESSIONSECRET456", "TOKEN789", "CALLERKEY", "CALLERSIG",
                               "CALLERSS", "CALLERSECRET"})
        EXPECT_FALSE(capture.contains(secret)) << secret;
}

TEST(FBXMLHandlerTest, AnswersBecomeStringsDictionariesArraysAndNull) {
    struct Case {
        const char* xml;
        Value expected;
    };
    using D = Value::Dictionary;
    using A = Value::Array;
    // list="true" turns the children into an array of one-entry dictionaries, and an empty element
    // becomes null. A root with only text becomes a string. Whitespace between elements is ignored
    // and a repeated key keeps the later value, while text inside an element keeps its spaces.
    // Nested elements become nested dictionaries.
    const Case cases[] = {
        {"<r list=\"true\"><user><name>A</name></user></r>", Value(A{Value(D{{"name", "A"}})})},
        {"<r list=\"true\"><uid>1</uid><uid>2</uid></r>",
         Value(A{Value(D{{"uid", "1"}}), Value(D{{"uid", "2"}})})},
        {"<r><a>x</a><empty/></r>", Value(D{{"a", "x"}, {"empty", Value()}})},
        {"<auth_createToken_response>3e4a22bb2f5ed75114b0fc9995ea85f1</auth_createToken_response>",
         Value("3e4a22bb2f5ed75114b0fc9995ea85f1")},
        {"<r>\n  <a> spaced </a>\n  <a>later</a>\n</r>", Value(D{{"a", "later"}})},
        {"<r><a> spaced </a></r>", Value(D{{"a", " spaced "}})},
        {"<r><p><q>1</q></p></r>", Value(D{{"p", Value(D{{"q", "1"}})}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        std::string text = c.xml;
        Ref<platform::Error> error;
        Value v = FBRequest::parseXMLResponse(Bytes(text.begin(), text.end()), &error);
        EXPECT_FALSE(error);
        EXPECT_EQ(v, c.expected) << v.description();
    }
}

TEST(FBXMLHandlerTest, MalformedXMLGivesTheParserError) {
    // Empty input, mismatched tags and plain text each give a null value with an error.
    for (const char* xml : {"", "<a><b></a>", "not xml"}) {
        SCOPED_TRACE(xml);
        std::string text = xml;
        Ref<platform::Error> error;
        Value v = FBRequest::parseXMLResponse(Bytes(text.begin(), text.end()), &error);
        EXPECT_TRUE(v.isNull());
        EXPECT_TRUE(error);
    }
}

} // namespace fb_request_test
