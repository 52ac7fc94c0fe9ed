/*
 * Exercises WebView against a LoopbackServer on the local machine, which serves a sign-in page
 * with two forms. Recorder is set as the delegate. It logs each should-start offer as "should type
 * method url [body]", and each start, finish and failure. Its refuse hook can veto offers. SetUp
 * empties the shared cookie store, registers /signin and creates a 320 × 416 view. waitForEnds
 * pumps the main run loop until the given total of finishes plus failures is reached. Tests
 * therefore count ends cumulatively across loads. Per action, the expected offer types are 5 for
 * loadRequest and loadHTMLString, 0 for links, 1 for forms, 2 for back and forward, and 3 for
 * reload.
 */
#include "platform/ui/WebView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/net/CookieStorage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace web_view_test {

using namespace platform;
using fixtures::LoopbackAnswer;
using fixtures::LoopbackServer;

// The page's refresh tag and script are there to show that neither is run. The title spans a line
// break with padding. The style, script and hidden input must stay out of the visible text, and
// the two forms are posted and fetched with GET.
const char* const kSignInPage = R"(<!DOCTYPE html>
<html><head><meta http-equiv="refresh" content="0;url=/elsewhere"><title> Sign in to
 Park Dash </title><style>p { color: red }</style><script>document.write("hidden")</script></head>
<body><h1>Authorize Park Dash</h1>
<p>Your PIN is <b>1234567</b>. Enter it
   in the game.</p>
<p><a href="/next?x=1">Next page</a> or <a href="http://elsewhere.test/about">About</a></p>
<form action="/session" method="post">
  <input type="text" name="username" placeholder="Username or email">
  <input type="password" name="password">
  <input type="hidden" name="token" value="a b&amp;c">
  <input type="submit" name="allow" value="Allow"> <input type="submit" name="cancel" value="Cancel">
</form>
<form action="/search"><input name="q" value="x"><button>Go</button></form>
</body></html>)";

// Records the delegate's calls as lines ("should 0 GET <url>", "start", "finish", "fail 102").
struct Recorder : Object, WebViewDelegate {
    // Records the offer with any request body joined on. It allows the load unless refuse is set
    // and returns true for this request.
    bool webViewShouldStartLoadWithRequest(WebView*, URLRequest* r, int type) override {
        std::string body(r->httpBody().begin(), r->httpBody().end());
        events.push_back("should " + std::to_string(type) + " " + r->httpMethod() + " " + r->url() +
                         (body.empty() ? "" : " " + body));
        return !refuse || !refuse(r);
    }
    void webViewDidStartLoad(WebView*) override { events.push_back("start"); }
    void webViewDidFinishLoad(WebView*) override {
        events.push_back("finish");
        ++ends;
    }
    // Keeps the last error so tests can check its domain. A failure counts as an end just as a
    // finish does.
    void webViewDidFailLoadWithError(WebView*, Error* e) override {
        events.push_back("fail " + std::to_string(e->code()));
        error.reset(e);
        ++ends;
    }
    std::vector<std::string> events;
    std::function<bool(URLRequest*)> refuse;
    Ref<Error> error;
    int ends = 0;
};

class WebViewTest : public test::UITest {
protected:
    void SetUp() override {
        test::UITest::SetUp();
        // The store is purged before and after each test, so a cookie set in one test cannot reach
        // another test's requests.
        CookieStorage::purgeSharedCookieStorage();
        server.answer("GET", "/signin", LoopbackAnswer::text(kSignInPage));
        web = makeView<WebView>(makeRect(0, 0, 320, 416));
        recorder = make<Recorder>();
        web->setDelegate(recorder.get());
    }
    void TearDown() override {
        CookieStorage::purgeSharedCookieStorage();
        test::UITest::TearDown();
    }
    void load(const std::string& path) { web->loadRequest(URLRequest::make(server.url(path)).get()); }
    // Returns false if the count is not reached within the run loop's limit of 30. Callers wrap it
    // in ASSERT_TRUE, so the test stops there.
    bool waitForEnds(int ends) {
        return RunLoop::main().runUntil([&] { return recorder->ends >= ends; }, 30);
    }

    LoopbackServer server;
    Ref<WebView> web;
    Ref<Recorder> recorder;
};

TEST_F(WebViewTest, ReadsAPageAndAnswersTheKnownScripts) {
    load("/signin");
    // loadRequest starts asynchronously: the view is already loading before the run loop turns.
    EXPECT_TRUE(web->isLoading());
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"should 5 GET " + server.url("/signin"), "start", "finish"}));

    // The title's inner whitespace and line break collapse to single spaces, and the ends are
    // trimmed.
    EXPECT_EQ(web->title(), "Sign in to Park Dash");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Sign in to Park Dash");
    const std::string text =
        "Authorize Park Dash\nYour PIN is 1234567. Enter it in the game.\nNext page or About\nGo";
    // Visible text separates block elements with newlines, collapses whitespace and drops head
    // content. The button's label "Go" appears, but input values do not.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.innerText"), text);
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.forms.length"), "2");
    // Relative hrefs are resolved against the page's URL; absolute ones are kept as written.
    EXPECT_EQ(web->links(),
              (std::vector<std::string>{server.url("/next?x=1"), "http://elsewhere.test/about"}));

    // These supported script forms return an empty string and change the body's attributes. A
    // removed attribute then reads back as empty.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.setAttribute('orientation', 90);"),
              "");
    EXPECT_EQ(web->bodyAttribute("orientation"), "90");
    web->stringByEvaluatingJavaScriptFromString("document.body.removeAttribute('orientation');");
    EXPECT_EQ(web->bodyAttribute("orientation"), "");
    // The page is shorter than the view: nothing to scroll.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("window.scrollBy(0,200)"), "");
    EXPECT_EQ(web->scrollOffset(), 0);

    LogCapture log;
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("alert(document.cookie)"), "");
    // A script outside the supported forms returns empty and logs that no engine ran it.
    EXPECT_TRUE(log.contains("no script engine"));
    // Neither the page's script nor its refresh fetched anything more.
    RunLoop::main().runOnce();
    // The single request is the /signin load itself.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewTest, ClicksAndSubmitsAreOfferedWithTheirTypes) {
    load("/signin");
    ASSERT_TRUE(waitForEnds(1));
    recorder->events.clear();
    // Refusing everything lets each click and submit be observed as an offer without any fetch.
    recorder->refuse = [](URLRequest*) { return true; };

    EXPECT_TRUE(web->clickLink("Next page"));
    EXPECT_TRUE(web->clickLink("http://elsewhere.test/about"));
    EXPECT_FALSE(web->clickLink("Nowhere"));
    EXPECT_TRUE(web->setValueForField("username", "ann lee"));
    EXPECT_TRUE(web->setValueForField("password", "s3cr\xC3\xA9t"));
    // Setting a field that does not exist reports false and changes nothing.
    EXPECT_FALSE(web->setValueForField("missing", "x"));
    EXPECT_EQ(web->valueForField("password"), "s3cr\xC3\xA9t");
    EXPECT_TRUE(web->submitForm(0, "cancel"));
    EXPECT_TRUE(web->submitForm(0, "allow"));
    EXPECT_TRUE(web->submitForm(1));
    EXPECT_FALSE(web->submitForm(0, "missing"));
    EXPECT_FALSE(web->submitForm(2));
    // Form encoding turns spaces into +, & into %26 and non-ASCII bytes into %XX escapes. The
    // submitting button's name and value come last. The form with no method is offered as a GET
    // with its fields in the query.
    const std::string fields = "username=ann+lee&password=s3cr%C3%A9t&token=a+b%26c";
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{
                  "should 0 GET " + server.url("/next?x=1"),
                  "should 0 GET http://elsewhere.test/about",
                  "should 1 POST " + server.url("/session") + " " + fields + "&cancel=Cancel",
                  "should 1 POST " + server.url("/session") + " " + fields + "&allow=Allow",
                  "should 1 GET " + server.url("/search?q=x"),
              }));
    // Every offer above was refused, so the server still has only the first /signin request.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(web->isLoading());

    // Allowed, the post goes out with its body and the shared cookies.
    recorder->refuse = nullptr;
    // The cookie's domain matches the loopback host, so the shared store attaches it to the post.
    CookieStorage::sharedCookieStorage()->setCookie(Cookie::make("test_cookie", "1", "127.0.0.1").get());
    server.answer("POST", "/session", LoopbackAnswer::text("<p>Denied</p>"));
    web->submitForm(0, "cancel");
    ASSERT_TRUE(waitForEnds(2));
    fixtures::LoopbackRequest posted = server.requests().back();
    EXPECT_EQ(posted.method, "POST");
    EXPECT_EQ(posted.body, fields + "&cancel=Cancel");
    EXPECT_EQ(posted.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(posted.header("Cookie"), "test_cookie=1");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.innerText"), "Denied");
    // The response page has no forms, so formCount drops to 0 after the page is replaced.
    EXPECT_EQ(web->formCount(), 0);
}

TEST_F(WebViewTest, ARedirectToTheAppSchemeIsOfferedAndNeverFetched) {
    server.answer("GET", "/login", LoopbackAnswer::text("").redirect("fbconnect://success?auth_token=T"));
    server.answer("GET", "/hop", LoopbackAnswer::text("").redirect("/signin"));
    const std::string toApp = "should 5 GET fbconnect://success?auth_token=T";
    struct Case {
        const char* path;
        bool refuse;
        std::vector<std::string> events;
    } cases[] = {
        {"/login", true, {"start", toApp, "fail 102"}},
        {"/login", false, {"start", toApp, "fail -1002"}},
        {"/hop", false, {"start", "should 5 GET " + server.url("/signin"), "finish"}},
    };
    int ends = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events.back());
        recorder->events.clear();
        // Captures c by reference, which is valid because the request is offered within this
        // iteration's waitForEnds. Only the app-scheme URL is refused, and only in cases that ask
        // for it.
        recorder->refuse = [&](URLRequest* r) { return c.refuse && r->url().rfind("fbconnect:", 0) == 0; };
        std::size_t before = server.requests().size();
        load(c.path);
        ASSERT_TRUE(waitForEnds(++ends));
        // Drops the initial offer for the requested path, so each case compares only what follows
        // the start.
        recorder->events.erase(recorder->events.begin());
        EXPECT_EQ(recorder->events, c.events);
        // An app-scheme redirect is never fetched: only the first request reaches the server. The
        // /hop case also fetches /signin.
        EXPECT_EQ(server.requests().size() - before, c.events.back() == "finish" ? 2u : 1u);
    }
    // The last case ended on /signin, so that is the current request and page.
    EXPECT_EQ(web->request()->url(), server.url("/signin"));
    EXPECT_EQ(web->title(), "Sign in to Park Dash");

    // Asked for directly, another scheme is offered too and, allowed, fails without a fetch.
    recorder->events.clear();
    web->loadRequest(URLRequest::make("fbconnect:cancel").get());
    ASSERT_TRUE(waitForEnds(++ends));
    // Loaded directly, the offer comes before start, unlike a redirect where it follows start.
    // Allowed, it still ends in failure code −1002.
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"should 5 GET fbconnect:cancel", "start", "fail -1002"}));
}

TEST_F(WebViewTest, ANewNavigationInterruptsTheLoadInProgress) {
    server.answer("GET", "/slow", LoopbackAnswer::text("late").held());
    load("/slow");
    // Waiting for the request to arrive guarantees the slow load is in flight before it is
    // interrupted.
    ASSERT_TRUE(server.waitForRequests(1));
    load("/signin");
    ASSERT_TRUE(waitForEnds(2));
    // Lets the held response go only after the assertions' events are settled, so its late reply
    // cannot add an end.
    server.release();
    // The new navigation is offered first. The interrupted load then fails with code 102 before
    // the new one starts.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"should 5 GET " + server.url("/slow"), "start",
                                                          "should 5 GET " + server.url("/signin"), "fail 102",
                                                          "start", "finish"}));
    EXPECT_EQ(recorder->error->domain(), kWebKitErrorDomain);
    EXPECT_EQ(web->title(), "Sign in to Park Dash");

    // A refused navigation leaves the page and its load alone.
    recorder->refuse = [](URLRequest*) { return true; };
    web->loadRequest(URLRequest::make(server.url("/slow")).get());
    // A refused loadRequest starts nothing and leaves the current page and title as they were.
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->title(), "Sign in to Park Dash");
}

TEST_F(WebViewTest, FingersClickLinksAndTypeIntoFields) {
    Ref<Window> window = makeView<Window>(Screen::mainScreen()->bounds());
    window->addSubview(web.get());
    window->makeKeyAndVisible();
    load("/signin");
    ASSERT_TRUE(waitForEnds(1));
    // Laying out places a native field for each text input of the page, so the subviews can be
    // searched.
    web->layoutIfNeeded();
    recorder->refuse = [](URLRequest*) { return true; };

    // The first field: tap, type, and the password field shows bullets while the page keeps the text.
    std::vector<TextField*> fields;
    for (const Ref<View>& v : web->subviews())
        if (auto* f = dynamic_cast<TextField*>(v.get())) fields.push_back(f);
    // Three fields: username, password and the search box. The hidden input and the submit inputs
    // make no text field.
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0]->placeholder(), "Username or email");
    // Each tap lands 20 points in from the field's left edge at half its height, which starts
    // editing there.
    for (int i : {0, 1}) {
        Rect f = fields[i]->frame();
        touches.tap(makePoint(f.origin.x + 20, f.origin.y + f.size.height / 2));
        ASSERT_TRUE(fields[i]->isEditing());
        fields[i]->insertText(i == 0 ? "ann" : "pw");
    }
    fields[1]->insertText("!");
    // "!" is typed and then deleted, leaving "pwd" in the page and three bullets in the field.
    fields[1]->deleteBackward();
    fields[1]->insertText("d");
    EXPECT_EQ(fields[1]->text(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_EQ(web->valueForField("username"), "ann");
    EXPECT_EQ(web->valueForField("password"), "pwd");
    web->stringByEvaluatingJavaScriptFromString("email.blur();");
    // This blur script ends editing in the password field.
    EXPECT_FALSE(fields[1]->isEditing());

    // Return in a field submits its form without a button.
    Rect search = fields[2]->frame();
    touches.tap(makePoint(search.origin.x + 20, search.origin.y + search.size.height / 2));
    fields[2]->insertText("y");
    fields[2]->returnKey();
    // The search field's value becomes "x" + "y". Return submits its form as a GET, even though
    // the form's button was never tapped.
    EXPECT_EQ(recorder->events.back(), "should 1 GET " + server.url("/search?q=xy"));

    // The buttons submit; the words of a link follow it.
    for (const Ref<View>& v : web->subviews())
        if (auto* b = dynamic_cast<Button*>(v.get()); b && b->titleForState(ControlStateNormal) == "Cancel") {
            Rect f = b->frame();
            touches.tap(makePoint(f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2));
        }
    Ref<Image> page = Renderer::renderView(web.get());
    fixtures::saveRender(page.get(), "web-view-sign-in");
    // White paper, dark heading text in its first line.
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(page.get(), 315, 3), fixtures::Rgba8{255, 255, 255, 255}));
    bool ink = false;
    for (int x = 8; x < 200 && !ink; ++x)
        for (int y = 8; y < 36 && !ink; ++y)
            ink = fixtures::pixelAt(page.get(), x, y).r < 80;
    EXPECT_TRUE(ink);
    std::string lastOffer = recorder->events.back();
    EXPECT_EQ(lastOffer.rfind("should 1 POST " + server.url("/session"), 0), 0u);
    // The tap on Cancel posted the typed values together with the hidden token and the button's
    // own pair.
    EXPECT_NE(lastOffer.find("username=ann&password=pwd&token=a+b%26c&cancel=Cancel"), std::string::npos);

    // Links are drawn blue: the leftmost blue ink is "Next page".
    Point blue{-1, -1};
    // Scans columns left to right, so the first strongly blue pixel found is in the leftmost link.
    for (int x = 0; x < 320 && blue.x < 0; ++x)
        for (int y = 0; y < 200 && blue.x < 0; ++y) {
            fixtures::Rgba8 p = fixtures::pixelAt(page.get(), x, y);
            if (p.b > 150 && p.r < 90) blue = makePoint(static_cast<float>(x), static_cast<float>(y));
        }
    ASSERT_GE(blue.x, 0);
    touches.tap(blue);
    EXPECT_EQ(recorder->events.back(), "should 0 GET " + server.url("/next?x=1"));
}

TEST_F(WebViewTest, HistoryGoesBackAndForwardAndReloadsInPlace) {
    for (const char* path : {"/one", "/two", "/three"})
        server.answer(
            "GET", path,
            LoopbackAnswer::text(std::string("<title>") + (path + 1) + "</title><p>" + path + "</p>"));
    EXPECT_FALSE(web->canGoBack());
    web->goBack();
    web->reload();
    // With no history, goBack and reload neither call the delegate nor start a load.
    EXPECT_TRUE(recorder->events.empty()) << "nothing to go back to or reload";

    load("/one");
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_FALSE(web->canGoBack());
    load("/two");
    // A page enters the history only once it has finished, so /two cannot be gone back from while
    // still loading.
    EXPECT_FALSE(web->canGoBack()) << "a page counts once it has loaded";
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());

    recorder->events.clear();
    web->goBack();
    ASSERT_TRUE(waitForEnds(3));
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"should 2 GET " + server.url("/one"), "start", "finish"}));
    EXPECT_EQ(web->title(), "one");
    EXPECT_FALSE(web->canGoBack());
    EXPECT_TRUE(web->canGoForward());

    // A reload asks again and keeps the history as it is.
    recorder->events.clear();
    // Reload re-offers and refetches the current page without changing the forward list. This
    // makes four requests: one, two, one, one.
    web->reload();
    ASSERT_TRUE(waitForEnds(4));
    EXPECT_EQ(recorder->events.front(), "should 3 GET " + server.url("/one"));
    EXPECT_TRUE(web->canGoForward());
    EXPECT_EQ(server.requests().size(), 4u);

    web->goForward();
    ASSERT_TRUE(waitForEnds(5));
    EXPECT_EQ(web->title(), "two");
    EXPECT_FALSE(web->canGoForward());

    // A new page after going back drops the pages ahead.
    web->goBack();
    ASSERT_TRUE(waitForEnds(6));
    // Loading /three while /two is ahead discards /two, so going back from /three reaches /one.
    load("/three");
    ASSERT_TRUE(waitForEnds(7));
    EXPECT_FALSE(web->canGoForward());
    web->goBack();
    ASSERT_TRUE(waitForEnds(8));
    EXPECT_EQ(web->title(), "one");

    // Going back refused by the delegate, or failing, leaves the place where it was.
    web->goForward();
    ASSERT_TRUE(waitForEnds(9));
    EXPECT_EQ(web->title(), "three");
    recorder->refuse = [](URLRequest*) { return true; };
    // With the offer refused, the view stays on "three" and starts nothing, so there is no forward
    // page.
    web->goBack();
    EXPECT_FALSE(web->isLoading());
    EXPECT_FALSE(web->canGoForward());
}

TEST_F(WebViewTest, HTMLStringsAreShownAtOnceAndJoinTheHistory) {
    // HTML strings load synchronously: the offer, start and finish all happen inside this call,
    // and the base URL resolves the relative link.
    web->loadHTMLString("<title>Here</title><p><a href=\"next\">Next</a></p>", "http://base.test/dir/");
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"should 5 GET http://base.test/dir/", "start", "finish"}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->title(), "Here");
    EXPECT_EQ(web->links(), std::vector<std::string>{"http://base.test/dir/next"});
    ASSERT_TRUE(web->request());
    EXPECT_EQ(web->request()->url(), "http://base.test/dir/");

    // An empty base URL makes the request about:blank.
    web->loadHTMLString("&nbsp;", "");
    EXPECT_EQ(web->request()->url(), "about:blank");
    EXPECT_EQ(web->text(), "\xC2\xA0") << "one no-break space";
    EXPECT_TRUE(web->canGoBack());
    recorder->events.clear();
    web->goBack();
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"should 2 GET http://base.test/dir/", "start", "finish"}));
    EXPECT_EQ(web->title(), "Here");
    // Going back to a string-loaded page reshows it from the history without any request to the
    // server.
    EXPECT_TRUE(server.requests().empty());

    // Refused: the page stays.
    recorder->refuse = [](URLRequest*) { return true; };
    web->loadHTMLString("<title>Other</title>", "");
    EXPECT_EQ(web->title(), "Here");

    // The history keeps the latest pages only.
    recorder->refuse = nullptr;
    // Only the last kMaxHistory loads are kept, so the loads titled 0 to 4 fall out. kMaxHistory −
    // 1 steps back reach the oldest remaining page, titled 5.
    for (int i = 0; i < WebView::kMaxHistory + 5; ++i)
        web->loadHTMLString("<title>" + std::to_string(i) + "</title>", "");
    int steps = 0;
    for (; web->canGoBack(); ++steps)
        web->goBack();
    EXPECT_EQ(steps, WebView::kMaxHistory - 1);
    EXPECT_EQ(web->title(), "5");

    EXPECT_FALSE(web->scalesPageToFit());
    web->setScalesPageToFit(true);
    EXPECT_TRUE(web->scalesPageToFit());
}

TEST_F(WebViewTest, AHeaderScrollsWithThePageAndGivesBackItsPlace) {
    std::string page = "<title>Long</title>";
    for (int i = 0; i < 40; ++i)
        page += "<p>Line " + std::to_string(i) + "</p>";
    web->loadHTMLString(page, "");
    web->layoutIfNeeded();
    Rect before = web->documentFrame();
    EXPECT_EQ(before.origin.y, 0);
    // Forty paragraphs make the document taller than the 416-point view, so it can scroll.
    EXPECT_GT(before.size.height, 416);

    Ref<View> header = makeView<View>(makeRect(0, 0, 320, 50));
    header->setBackgroundColor(Color::redColor().get());
    web->setHeaderView(header.get());
    EXPECT_EQ(web->headerView(), header.get());
    EXPECT_EQ(header->superview(), web.get());
    // The header pushes the document down by its 50-point height without changing the document's
    // height.
    EXPECT_EQ(web->documentFrame().origin.y, 50);
    EXPECT_EQ(web->documentFrame().size.height, before.size.height);

    // The header is drawn above the page's first line, which moved down by its height.
    Ref<Image> image = Renderer::renderView(web.get());
    ASSERT_TRUE(image);
    fixtures::saveRender(image.get(), "web-view-header");
    fixtures::Rgba8 red = fixtures::pixelAt(image.get(), 160, 25);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60);
    // Returns the first row, scanning down, that has a dark pixel within x 8 to 119. The red
    // header is not counted because its red channel is high.
    auto firstInkRow = [&](Image* im) {
        for (int y = 0; y < 200; ++y)
            for (int x = 8; x < 120; ++x) {
                fixtures::Rgba8 p = fixtures::pixelAt(im, x, y);
                if (p.r < 80 && p.g < 80) return y;
            }
        return -1;
    };
    int inkWithHeader = firstInkRow(image.get());
    ASSERT_GE(inkWithHeader, 50);

    // Scrolling takes the header along.
    web->stringByEvaluatingJavaScriptFromString("window.scrollBy(0,30)");
    web->layoutIfNeeded();
    // A 30-point scroll moves the header and the document up together: −30 and 50 − 30 = 20.
    EXPECT_EQ(header->frame().origin.y, -30);
    EXPECT_EQ(web->documentFrame().origin.y, 20);
    // Scrolls back so the next render starts from offset 0 again.
    web->stringByEvaluatingJavaScriptFromString("window.scrollBy(0,-30)");

    web->setHeaderView(nullptr);
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_EQ(web->documentFrame().origin.y, before.origin.y);
    EXPECT_EQ(web->documentFrame().size.height, before.size.height);
    Ref<Image> after = Renderer::renderView(web.get());
    // Without the header, the first line of text is drawn exactly 50 rows higher.
    EXPECT_EQ(firstInkRow(after.get()), inkWithHeader - 50);
}

TEST_F(WebViewTest, TheVideoSizingScriptIsTakenQuietly) {
    LogCapture log;
    // This sizing script is recognised and accepted with an empty result. Unlike other scripts, it
    // logs nothing about a missing engine.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("yt.width = 140; yt.height = 105"), "");
    EXPECT_FALSE(log.contains("no script engine"));
}

} // namespace web_view_test
