/*
 * Checks FacebookShareButton's static text helpers and the flow that a press starts.
 * attachmentForPost turns a stream post into the attachment JSON sent to the feed page, using
 * JSONString, getSrcFromParamString and decodeUTF; the tests build posts with post and medium and
 * confirm each result parses with dictionaryWithJSONData. The press tests run on
 * FacebookControlsFixture's fake server. A logged-in press opens the feed page, a logged-out one
 * logs in first or shows an alert, and an offline one shows only the network alert. ShareListener
 * records which outcome reached the delegate.
 */
#include "social/FacebookShareButton.h"

#include <gtest/gtest.h>

#include "ClassesUIKit/NSDictionary_JSONExtensions.h"
#include "social/FacebookStreamDialog.h"
#include "tests/social/FacebookControlsTesting.h"

namespace facebook_share_button_test {

using fixtures::FakeFacebook;
using platform::make;
using platform::Ref;
using platform::Value;

// Records each delegate outcome in arrival order, so a test can check both which outcome arrived
// and that it arrived only once.
struct ShareListener : platform::Object, FacebookShareButtonDelegate {
    void sharePosted() override { events.push_back("posted"); }
    void shareCanceled() override { events.push_back("canceled"); }
    std::vector<std::string> events;
};

// A post: its attachment's fields ("href=...", "name=..."), its media and its author's name.
Value post(const std::vector<std::pair<std::string, Value>>& attachmentFields, const Value& media,
           const std::string& actor = "Park Dash") {
    // Values are stored as given, not only strings, so a case can supply a field of the wrong
    // type.
    Value attachment = Value::dictionary();
    for (const auto& [name, value] : attachmentFields)
        attachment.set(name, value);
    // A null media leaves the key out, while an empty array still sets it.
    if (!media.isNull()) attachment.set("media", media);
    Value out = Value::dictionary();
    out.set("post_id", "1_2");
    out.set("attachment", attachment);
    Value profile = Value::dictionary();
    profile.set("name", actor);
    out.set("actorprofile", profile);
    return out;
}

Value medium(const std::string& type, const std::string& src, const std::string& alt = "") {
    Value m = Value::dictionary();
    m.set("type", type);
    m.set("src", src);
    m.set("alt", alt);
    // Wrapped in a one-element array, the shape that media takes inside an attachment.
    return Value(Value::Array{m});
}

std::optional<Value> parseJSON(const std::string& text) {
    platform::Bytes bytes(text.begin(), text.end());
    // An empty result marks text that did not parse; the tests only check whether a value came
    // back.
    return dictionaryWithJSONData(&bytes, nullptr);
}

class FacebookShareButtonTest : public test::FacebookControlsFixture {
protected:
    void SetUp() override {
        // Assigned before the base SetUp so the base fixture configures these pairs; the quoted
        // app name checks that the viral link's text is escaped.
        extraConfig = {"app.iTunesName=Park \"Dash\"", "app.iTunesHref=http://store.example/app",
                       "facebook.sharePrompt=Say something"};
        test::FacebookControlsFixture::SetUp();
    }
    Ref<FacebookShareButton> makeButton(const Value& stream) {
        Ref<FacebookShareButton> button = platform::makeView<FacebookShareButton>(platform::RectZero);
        button->setStream(stream);
        button->setDelegate(listener.get());
        button->setAutoLoginBtn(loginButton.get());
        // The button is its own touch-up target, so sendActionsForControlEvents runs its press
        // handling just as a tap would.
        button->addTarget(button.get(), SEL(FacebookShareButton, touchUpInside),
                          platform::ControlEventTouchUpInside);
        // Placed in the fixture's window like a visible button.
        window->addSubview(button.get());
        return button;
    }
    // The body parts of the last page request.
    std::map<std::string, std::string> lastPageBody() {
        std::map<std::string, std::string> out;
        auto pages = fake.pageRequests();
        if (pages.empty()) return out;
        std::vector<FakeFacebook::Part> parts;
        // Adding 9 skips "boundary=", which is nine characters long, and leaves the boundary
        // itself.
        const std::string type = pages.back().header("Content-Type");
        const size_t at = type.find("boundary=");
        // No page, no boundary or a body that will not parse yields an empty map, so the
        // comparison against it fails instead of crashing.
        if (at == std::string::npos ||
            !FakeFacebook::parseMultipart(pages.back().body, type.substr(at + 9), parts))
            return out;
        for (const auto& part : parts)
            out[part.name] = part.value;
        return out;
    }

    Ref<ShareListener> listener = make<ShareListener>();
};

TEST_F(FacebookShareButtonTest, TheAttachmentIsRebuiltFromThePost) {
    // The viral "Posted via" properties, built from the configured app name and store link; the
    // quotes in the name come out escaped.
    const std::string via =
        ",\"properties\":{\"Posted via\":{\"text\":\"Park \\\"Dash\\\"\",\"href\":\"http://"
        "store.example/app\"}}}";
    // The media list that every expected result ends with: one image whose src and href are given.
    auto media = [](const std::string& src, const std::string& href) {
        return ",\"media\":[{\"type\":\"image\",\"src\":\"" + src + "\",\"href\":\"" + href + "\"}]";
    };
    struct Case {
        const char* name;
        Value post;
        std::optional<std::string> json;
    };
    // Text fields lose their quotes and newlines, and slashes are escaped. A redirect link shares
    // its decoded target. A photo on the delivery host uses the image address from its src or url
    // query parameter, while a photo elsewhere keeps its address. A photo post with no name is
    // titled "From <author> Fan Page", with the author's quotes escaped. The photo's alt text
    // becomes the description. Fields of the wrong type come out empty, and an swf medium gives no
    // attachment.
    const Case cases[] = {
        {"no media: a link whose picture is the href",
         post({{"href", "http://example.com/a"}, {"name", "A \"good\" read"}, {"description", "one\ntwo"}},
              Value::array()),
         "{\"name\":\"A good read\",\"href\":\"http://example.com/a\",\"description\":\"onetwo\"" +
             media("http://example.com/a", "http://example.com/a") + via},
        {"a redirecting link shares its target",
         post({{"href", "http://www.facebook.com/l.php?u=http%253A%252F%252Fexample.com%252Fb&h=x"},
               {"name", "B"}},
              medium("link", "http://example.com/b.jpg")),
         "{\"name\":\"B\",\"href\":\"http://example.com/b\",\"description\":\"\"" +
             media("http://example.com/b.jpg", "http://example.com/b") + via},
        {"a video",
         post({{"href", "http://example.com/v"}, {"name", "V"}, {"description", "d/e"}},
              medium("video", "http://example.com/v.jpg")),
         "{\"name\":\"V\",\"href\":\"http://example.com/v\",\"description\":\"d\\/e\"" +
             media("http://example.com/v.jpg", "http://example.com/v") + via},
        {"a photo on a delivery host: its src parameter",
         post({{"href", "http://example.com/p"}},
              medium("photo",
                     "http://external.ak.fbcdn.net/safe_image.php?d=1&src=http%3A%2F%2Fimg.example%2F1.jpg",
                     "Tab\there")),
         "{\"name\":\"From Park Dash Fan "
         "Page\",\"href\":\"http://example.com/p\",\"description\":\"Tab\\there\"" +
             media("http://img.example/1.jpg", "http://example.com/p") + via},
        {"a photo on a delivery host: its url parameter",
         post(
             {{"href", "http://example.com/p"}},
             medium("photo",
                    "http://external.ak.fbcdn.net/safe_image.php?w=90&url=http%3A%2F%2Fimg.example%2F2.jpg")),
         "{\"name\":\"From Park Dash Fan Page\",\"href\":\"http://example.com/p\",\"description\":\"\"" +
             media("http://img.example/2.jpg", "http://example.com/p") + via},
        {"a photo elsewhere keeps its address",
         post({{"href", "http://example.com/p"}}, medium("photo", "http://img.example/x.jpg?url=y"),
              "A \"B\""),
         "{\"name\":\"From A \\\"B\\\" Fan Page\",\"href\":\"http://example.com/p\",\"description\":\"\"" +
             media("http://img.example/x.jpg?url=y", "http://example.com/p") + via},
        {"fields of a wrong type count as missing",
         post({{"href", Value(7)}, {"name", Value::array()}}, Value("not a list")),
         "{\"name\":\"\",\"href\":\"\",\"description\":\"\"" + media("", "") + via},
        {"another type shares no attachment", post({{"href", "http://example.com"}}, medium("swf", "x")),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> json = FacebookShareButton::attachmentForPost(c.post);
        EXPECT_EQ(json, c.json);
        if (json) {
            // Every attachment produced must also be valid JSON; the failure message shows it if
            // not.
            EXPECT_TRUE(parseJSON(*json)) << *json;
        }
    }
}

TEST_F(FacebookShareButtonTest, JSONStringKeepsTheTextInsideItsQuotes) {
    struct Case {
        std::optional<std::string> text;
        std::string out;
    };
    const Case cases[] = {
        {std::nullopt, ""},
        {"plain text", "plain text"},
        {"say \"hi\"\nbye", "say hibye"},
        {"a/b", "a\\/b"},
        {"\b\f\r\t", "\\b\\f\\r\\t"},
        {"ends in \\", "ends in \\\\"},
        {"bell\x07", "bell\\u0007"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("(none)"));
        const std::string out = FacebookShareButton::JSONString(c.text);
        EXPECT_EQ(out, c.out);
        // Placed inside quotes in an array, each result must parse as exactly one string, so
        // nothing it emits can close the quotes early.
        const std::optional<Value> parsed = parseJSON("[\"" + out + "\"]");
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->size(), 1u);
    }
}

TEST_F(FacebookShareButtonTest, QueryParametersAndRedirectTargetsAreRead) {
    // Of the six pieces only three survive. The piece with no "=", the one with two, and the one
    // with a bad percent escape are dropped, while an empty name is kept. The src value is
    // percent-decoded, including the two UTF-8 bytes of the accented letter.
    const Value::Dictionary params =
        FacebookShareButton::getSrcFromParamString("a=1&src=http%3A%2F%2Fx%2F%C3%A9&bare&c=1=2&=e&bad=%G1");
    EXPECT_EQ(params.size(), 3u);
    EXPECT_EQ(params["a"].stringValue(), "1");
    EXPECT_EQ(params["src"].stringValue(), "http://x/\xC3\xA9");
    EXPECT_EQ(params[""].stringValue(), "e");

    struct Case {
        std::string link;
        std::optional<std::string> target;
    };
    // The u parameter of the redirect page yields a plain target whether its value is encoded once
    // or twice. Other addresses, a parameter that merely starts with u, a u parameter on another
    // host, and text that is not a URL all yield nothing.
    const Case cases[] = {
        {"http://www.facebook.com/l.php?u=http%253A%252F%252Fexample.com&h=1", "http://example.com"},
        {"http://www.facebook.com/l.php?h=1&u=http%3A%2F%2Fexample.com%2Fc", "http://example.com/c"},
        {"http://example.com/a?x=1", std::nullopt},
        {"http://example.com/a?uu=1", std::nullopt},
        {"http://example.com/%C3%A9?u=x", std::nullopt},
        {"not a url at all %", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(FacebookShareButton::decodeUTF(c.link), c.target);
    }
}

TEST_F(FacebookShareButtonTest, APressOpensTheFeedPageAndOnlyItsOutcomeIsReported) {
    // The session is logged in first, so no login step comes between the press and the feed page.
    logIn();
    const Value shared = post({{"href", "http://example.com/a"}, {"name", "A"}}, Value::array());
    Ref<FacebookShareButton> button = makeButton(shared);
    // The same button is pressed twice, so a press must work again after the previous page has
    // closed.
    for (const char* pressed : {"allow", "cancel"}) {
        SCOPED_TRACE(pressed);
        listener->events.clear();
        button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        ASSERT_TRUE(answerDialog(FakeFacebook::kStreamTitle, pressed));
        // Each press reports exactly one outcome, matching the button pressed on the page.
        EXPECT_EQ(listener->events,
                  std::vector<std::string>{std::string(pressed) == "allow" ? "posted" : "canceled"});
        auto body = lastPageBody();
        // value_or("?") makes a post without an attachment fail the comparison instead of matching
        // an absent part.
        EXPECT_EQ(body["attachment"], FacebookShareButton::attachmentForPost(shared).value_or("?"));
        EXPECT_EQ(body["user_message_prompt"], "Say something");
        // The fake server found nothing wrong with the page request.
        EXPECT_EQ(fake.problems(), std::vector<std::string>{});
        // Closes whatever the press left open, so the next press starts from a clean state.
        dismissAll();
    }

    // Outcomes of other pages (the login button passes its dialogs on) are not the share's.
    listener->events.clear();
    Ref<FacebookStreamDialog> other = make<FacebookStreamDialog>();
    other->init();
    other->setTitle(FakeFacebook::kLoginTitle);
    // The button never opened this dialog, so its outcomes must be ignored.
    button->dialogDidSucceed(other.get());
    button->dialogDidCancel(other.get());
    EXPECT_TRUE(listener->events.empty());
}

TEST_F(FacebookShareButtonTest, NotLoggedInItLogsInFirstAndAFailedLoginCancels) {
    // With login prompting off, a logged-out press only shows an alert.
    FacebookConnect::sharedInstance()->setPromptLogin(false);
    Ref<FacebookShareButton> button = makeButton(post({{"href", "http://example.com/a"}}, Value::array()));
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    platform::AlertView* alert = onlyAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Facebook Connect");
    EXPECT_EQ(alert->message(), "You need to login into Facebook to Share this posting.");
    platform::AlertView::resetVisibleAlerts();

    // With prompting on, the press opens the login page; cancelling it cancels the share, and that
    // outcome arrives asynchronously, hence the wait.
    FacebookConnect::sharedInstance()->setPromptLogin(true);
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(answerDialog(FakeFacebook::kLoginTitle, "cancel"));
    ASSERT_TRUE(waitFor([&] { return !listener->events.empty(); }));
    EXPECT_EQ(listener->events, std::vector<std::string>{"canceled"});
    dismissAll();

    listener->events.clear();
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    // After a successful login the same press goes on to the feed page without a second tap.
    ASSERT_TRUE(answerLogin());
    ASSERT_TRUE(answerDialog(FakeFacebook::kStreamTitle, "allow"));
    EXPECT_EQ(listener->events, std::vector<std::string>{"posted"});
}

TEST_F(FacebookShareButtonTest, OfflineAPressShowsTheNetworkAlertOnly) {
    logIn();
    Ref<FacebookShareButton> button = makeButton(post({{"href", "http://example.com/a"}}, Value::array()));
    // The connection is dropped only after login and button creation, so only the press meets it.
    goOffline();
    // Page requests are counted before the press, so the check below shows that none was sent.
    const size_t pages = fake.pageRequests().size();
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    platform::AlertView* alert = onlyAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QuibNetworkActivity::kDefaultAlertTitle);
    EXPECT_FALSE(openDialog());
    EXPECT_EQ(fake.pageRequests().size(), pages);
}

} // namespace facebook_share_button_test
