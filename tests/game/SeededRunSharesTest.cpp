// Sharing from a seeded run, on the real share manager against the fake services: the game-over overlay's
// tweet signs in (the form, then the PIN page) and, once confirmed, sends one signed status update with the
// run's score; its Facebook button logs in and opens the feed page with the score in the attachment; the
// About screen's e-mail Send puts one message with the configured subject in the outbox. Neither delegate
// listens for a success, so the metrics client records each. With the shipped settings (no endpoints) the
// shares reach no server and the run hashes as on the silent seams.
#include <algorithm>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "ClassesUIKit/QuibConfig.h"
#include "ClassesUIKit/QuibConfiguration.h"
#include "ClassesUIKit/QuibGameCenterManager.h"
#include "ClassesUIKit/QuibMetrics.h"
#include "ClassesUIKit/QuibSettings.h"
#include "game/AboutTamblewickController.h"
#include "game/GameHUD.h"
#include "game/GameOverScene.h"
#include "game/GameScene.h"
#include "game/MainMenu.h"
#include "game/QuibServices.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/services/GameService.h"
#include "platform/services/MailComposeViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "social/FBDialog.h"
#include "social/FBEndpoints.h"
#include "social/QJOAuthTwitterController.h"
#include "social/SocialLoadErrorView.h"
#include "social/TwitterManager.h"
#include "social/TwitterSettings.h"
#include "tests/game/GeneratedBundle.h"
#include "tests/support/social/FakeFacebook.h"
#include "tests/support/social/FakeTwitter.h"
#include "tests/support/game/GameDriver.h"
#include "tests/support/game/ScreenCapture.h"
#include "tests/support/game/ScriptedPlayer.h"

namespace seeded_run_shares_test {

namespace fs = std::filesystem;
using platform::Ref;

// Same seed and load count as the other seeded tests, so the silent run here hashes as theirs
// does.
constexpr unsigned kSeed = 20261212;
constexpr unsigned kLoads = 3;
// The game's OAuth consumer (its launch creates the Twitter manager with these).
constexpr const char* kConsumerKey = "Qw7rTn2LpXa9KdVe4HsJ";
constexpr const char* kConsumerSecret = "Zk4EjB8zAv5SrTo4Ah3VuPo1Dz0XpJg3Em5Bv2Qm";

// Drops the service singletons and the settings; SetUp, TearDown and the test between its two
// launches all call it.
void cleanServices() {
    platform::GameService::reset();
    ::QuibGameCenterManager::purgeSharedManager();
    ::QuibMetrics::destroySingleton();
    ::QuibConfig::destroySingleton();
    ::QuibConfiguration::purgeSharedInstance();
    QuibSettings::reset();
}

// Gives an empty string when readFile returns nothing, so callers searching the text just find no
// match.
std::string readText(const std::string& path) {
    auto bytes = platform::readFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The generated bundle with some files replaced: a temporary folder of links to the others.
class BundleVariant {
public:
    // mkdtemp replaces the XXXXXX in root_ in place. If it fails, nothing is linked or written.
    // Each bundle file whose name is not in replaced becomes a symlink; each replaced entry is
    // written as a real file, even if the bundle has no file of that name.
    explicit BundleVariant(const std::map<std::string, std::string>& replaced) {
        root_ = (fs::temp_directory_path() / "parkdash-variant-XXXXXX").string();
        if (!mkdtemp(root_.data())) return;
        for (const auto& entry : fs::directory_iterator(test::generatedBundle())) {
            const std::string name = entry.path().filename().string();
            if (!replaced.count(name)) fs::create_symlink(entry.path(), root_ + "/" + name);
        }
        for (const auto& [name, text] : replaced)
            platform::writeFileAtomically(root_ + "/" + name, text);
    }
    // Removes the whole temporary folder, links included, when the variant goes out of scope.
    ~BundleVariant() { platform::removeItem(root_); }
    const std::string& path() const { return root_; }

private:
    std::string root_;
};

// The shipped configuration with `values` in place of its own.
std::string configurationWith(const std::map<std::string, std::string>& values) {
    // For each key it finds the first "<k>key</k><v>" and replaces the text up to the next "</v>".
    // For example "<k>a</k><v>x</v>" with {a: "Y"} becomes "<k>a</k><v>Y</v>". A missing key fails
    // the test and is skipped.
    std::string xml = readText(test::generatedBundle() + "/BundledQuibConfig.xml");
    for (const auto& [key, value] : values) {
        const std::string at = "<k>" + key + "</k><v>";
        const size_t start = xml.find(at);
        EXPECT_NE(start, std::string::npos) << key;
        if (start == std::string::npos) continue;
        const size_t from = start + at.size();
        xml.replace(from, xml.find("</v>", from) - from, value);
    }
    return xml;
}

// The About layout is read from the source tree and not from the generated bundle.
std::string aboutLayout() {
    return readText(std::string(PARKDASH_SOURCE_DIR) + "/resources/AboutTamblewickController.plist");
}

// Turns '+' into a space and "%XX" into the byte with that hex value, so "a%20b+c" becomes "a b
// c". A '%' needs two characters after it, so a trailing "%" or "%4" is copied as it stands.
std::string urlDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The media of the share actions the metrics client wrote under `home`, by name.
std::vector<std::string> sharedMedia(const std::string& home) {
    // Walks every regular file under home. A file counts if it holds "<et>sa</et>" and a "<m>";
    // the text between that first "<m>" and the next "</m>" is collected, in the order the
    // directory is walked.
    std::vector<std::string> media;
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        const std::string text = entry.is_regular_file() ? readText(entry.path().string()) : "";
        const size_t at = text.find("<m>");
        if (text.find("<et>sa</et>") != std::string::npos && at != std::string::npos)
            media.push_back(text.substr(at + 3, text.find("</m>", at) - at - 3));
    }
    return media;
}

// Returns the first visible alert with that exact title, or null if there is none.
platform::AlertView* alertTitled(const std::string& title) {
    for (platform::AlertView* alert : platform::AlertView::visibleAlerts())
        if (alert->title() == title) return alert;
    return nullptr;
}

// The view's area on the screen, in pixels of `game`'s frame.
platform::Rect onScreen(const test::GameDriver& game, platform::View* view) {
    // Converting to nullptr gives the view's area in window points; multiplying by game.scale()
    // turns it into pixels of the captured frame.
    platform::Rect r = view->convertRectToView(view->bounds(), nullptr);
    const float s = game.scale();
    return platform::makeRect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}

// What the player sees of a panel saying why a page is missing: white where the page would be, and the
// dark ink of its headline.
void expectPanelSeen(const test::GameDriver& game, SocialLoadErrorView* panel) {
    const platform::PixelBuffer frame = test::screenPixels(game);
    const platform::Rect area = onScreen(game, panel);
    // Samples 4 pixels in from the panel's top-left corner. All three channels must be at least
    // 250 there.
    const platform::PixelBuffer::RGBA corner = frame.at(int(area.origin.x) + 4, int(area.origin.y) + 4);
    EXPECT_GE(std::min({corner.r, corner.g, corner.b}), 250) << "white page area";
    // The headline is taken to be the panel's first subview. Inside its area, pixels with red
    // below 80 count as ink, and more than 50 are required.
    const platform::Rect headline = onScreen(game, panel->subviews()[0].get());
    int ink = 0;
    for (int y = int(headline.origin.y); y < int(headline.origin.y + headline.size.height); ++y)
        for (int x = int(headline.origin.x); x < int(headline.origin.x + headline.size.width); ++x)
            ink += frame.at(x, y).r < 80;
    EXPECT_GT(ink, 50) << "the headline is drawn";
}

class SeededRunSharesTest : public ::testing::Test {
protected:
    void SetUp() override {
        cleanServices();
        reachability = platform::make<platform::FakeReachabilitySource>();
        platform::ReachabilitySource::install(reachability);
        reachability->setAddressFlags("0.0.0.0", platform::kReachabilityFlagReachable);
    }
    // The process state and the services are reset before the fake reachability source is removed.
    void TearDown() override {
        test::GameDriver::resetProcessState();
        cleanServices();
        platform::ReachabilitySource::install(nullptr);
    }

    // Frames, each followed by a short real wait for the fake services' answers, until `done` holds.
    template <class F> bool waitFor(test::GameDriver& game, F done, int frames = 600) {
        // Each pass checks done, draws one frame, then runs the main loop for up to 0.05 until
        // done holds. After frames passes the result is one last check, so with the default of 600
        // the wait is bounded.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game.frames(1);
            platform::RunLoop::main().runUntil([&] { return done(); }, 0.05);
        }
        return done();
    }
    // Level 1 from the main menu to the game-over overlay; the state hash at its end.
    static uint64_t playLevelOne(test::GameDriver& game) {
        EXPECT_TRUE(game.tapButtonAndWait("2030_playbtn.png"));
        EXPECT_TRUE(game.tapButtonAndWait("2039_btn_level1.png"));
        EXPECT_TRUE(game.tapButtonAndWait("2025_startbtn.png"));
        if (!GameScene::instance()) return 0;
        test::ScriptedPlayer player(game, kLoads);
        EXPECT_TRUE(player.playUntilGameOver(240));
        return game.stateHash();
    }
    static void tapView(test::GameDriver& game, platform::View* view) {
        // Taps the centre of the view in window points, unlike onScreen, which scales to pixels.
        platform::Rect r = view->convertRectToView(view->bounds(), nullptr);
        game.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    }

    platform::Ref<platform::FakeReachabilitySource> reachability;
};

TEST_F(SeededRunSharesTest, TheTweetSignsInWithThePinAndSendsOneSignedUpdateWithTheScore) {
    // The fake service gets the game's consumer key and secret so it can check the signatures of
    // the requests the game sends.
    fixtures::FakeTwitter twitter;
    twitter.setConsumer(kConsumerKey, kConsumerSecret);
    test::GameDriver game{{test::generatedBundle(), 1, kSeed}};
    // Runs before launch: every OAuth URL and both API domains point at the fake host, so the
    // manager that launch creates uses them.
    game.setBeforeLaunch([&] {
        game::installQuibServices();
        TwitterSettings& settings = TwitterSettings::current();
        settings.requestTokenURL = twitter.url("oauth/request_token");
        settings.accessTokenURL = twitter.url("oauth/access_token");
        settings.authorizeURL = twitter.url("oauth/authorize");
        settings.APIDomain = settings.searchDomain = twitter.host();
    });
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(TwitterManager::instance()) << "the launch made the Twitter manager";
    // Set only after launch because the manager is created by launch; the fake is reached without
    // a secure connection.
    TwitterManager::instance()->twitterEngine()->setUsesSecureConnection(false);
    playLevelOne(game);
    const unsigned score = GameHUD::getScore();
    ASSERT_GE(score, kLoads);

    ASSERT_TRUE(game.tapButton("2029_tweetbtn.png"));
    QJOAuthTwitterController* signIn = nullptr;
    // Waits until the modal controller is the sign-in screen, its web view has finished loading
    // and it shows some text.
    ASSERT_TRUE(waitFor(game, [&] {
        signIn = dynamic_cast<QJOAuthTwitterController*>(game.app()->controller()->modalViewController());
        return signIn && !signIn->webView()->isLoading() && !signIn->webView()->text().empty();
    })) << "the sign-in form is shown over the game";
    test::saveScreenPNG(game, "share-twitter-signin");
    // Fills the username field and submits the first form with "allow"; the PIN page that follows
    // signs in with no further input here.
    ASSERT_TRUE(signIn->webView()->setValueForField("username", "parkfan"));
    ASSERT_TRUE(signIn->webView()->submitForm(0, "allow"));

    platform::AlertView* confirmation = nullptr;
    ASSERT_TRUE(waitFor(game, [&] { return (confirmation = alertTitled("Tweet Confirmation")) != nullptr; }))
        << "the PIN page signs in and the confirmation follows";
    // The expected tweet text, built from the run's score; the alert must show exactly this text.
    const std::string tweet =
        "I just delivered " + std::to_string(score) + " loads in Park Dash! Can you beat me?";
    EXPECT_EQ(confirmation->message(), tweet);
    EXPECT_TRUE(TwitterManager::instance()->IsLoggedIn());
    // Waits for the sign-in screen to leave, then checks that it has.
    waitFor(game, [&] { return game.app()->controller()->modalViewController() == nullptr; });
    EXPECT_EQ(game.app()->controller()->modalViewController(), nullptr) << "the sign-in screen has gone";

    game.run(0.5); // the sign-in screen's slide is over
    test::saveScreenPNG(game, "share-twitter-confirmation");
    // Index 1 is the button that sends the tweet.
    confirmation->pressButtonAtIndex(1);
    // Collects only the requests to statuses/update.json, so other OAuth traffic is ignored when
    // counting.
    auto updates = [&] {
        std::vector<fixtures::FakeTwitterRequest> found;
        for (const auto& r : twitter.requests())
            if (r.path == "statuses/update.json") found.push_back(r);
        return found;
    };
    ASSERT_TRUE(waitFor(game, [&] { return !updates().empty(); }));
    // The answer: the share is measured once it has come.
    EXPECT_TRUE(waitFor(game, [&] { return !sharedMedia(game.home()).empty(); }));
    ASSERT_EQ(updates().size(), 1u);
    const fixtures::FakeTwitterRequest update = updates()[0];
    // An empty string from verifyOAuth means the signature checked out against the access token
    // secret.
    EXPECT_EQ(twitter.verifyOAuth(update, fixtures::FakeTwitter::kAccessTokenSecret), "");
    // The body is form-encoded, with spaces as '+', so it is decoded before the tweet text is
    // searched for.
    EXPECT_NE(urlDecoded(update.body).find("status=" + tweet), std::string::npos) << update.body;
    EXPECT_EQ(alertTitled("Tweet Failed"), nullptr);
    EXPECT_EQ(sharedMedia(game.home()), std::vector<std::string>{"Twitter"}) << "the tweet is measured";
}

TEST_F(SeededRunSharesTest, FacebookLogsInThenOpensTheFeedPageWithTheScoreInTheAttachment) {
    // The fake knows the application, session 4242 with its key and secret, and grants
    // publish_stream.
    fixtures::FakeFacebook facebook;
    facebook.setApplication("PARKKEY", "PARKSECRET");
    facebook.setSession(4242, "SESSIONKEY", "SESSIONSECRET");
    facebook.setPermission("publish_stream", true);
    // The configuration in the bundle variant carries the same API key and secret as the fake, so
    // the login signs with what the fake expects.
    BundleVariant bundle(
        {{"BundledQuibConfig.xml", configurationWith({{"facebook.apiKey", "PARKKEY"},
                                                      {"facebook.apiSecret", "PARKSECRET"},
                                                      {"facebook.infiniteSessionKey", "INFINITE"}})}});
    test::GameDriver game{{bundle.path(), 1, kSeed}};
    game.setBeforeLaunch([&] {
        game::installQuibServices();
        // Routes the REST URLs, plain and secure, and the site URL to the fake before the game
        // starts.
        FBEndpoints endpoints;
        endpoints.restURL = endpoints.secureRestURL = facebook.restURL();
        endpoints.siteURL = facebook.siteURL();
        FBEndpoints::set(endpoints);
    });
    ASSERT_TRUE(game.launch());
    playLevelOne(game);
    const unsigned score = GameHUD::getScore();
    ASSERT_GE(score, kLoads);

    ASSERT_TRUE(game.tapButton("2029_facebookbtn.png"));
    platform::Window* window = game.app()->window();
    // Scans the window's subviews from last to first, so the topmost dialog that is not dismissed
    // is found.
    auto openDialog = [&]() -> FBDialog* {
        for (auto it = window->subviews().rbegin(); it != window->subviews().rend(); ++it)
            if (auto* dialog = dynamic_cast<FBDialog*>(it->get()); dialog && !dialog->isDismissed())
                return dialog;
        return nullptr;
    };
    FBDialog* login = nullptr;
    ASSERT_TRUE(waitFor(game, [&] {
        login = openDialog();
        return login && login->title() == fixtures::FakeFacebook::kLoginTitle;
    })) << "the login dialog lies in the game's window";
    ASSERT_TRUE(login->webView()->submitForm(0, "allow"));

    // Keeps only page requests whose path begins with /connect/prompt_feed.php.
    auto feedPages = [&] {
        std::vector<fixtures::LoopbackRequest> found;
        for (const auto& r : facebook.pageRequests())
            if (r.path.find("/connect/prompt_feed.php") == 0) found.push_back(r);
        return found;
    };
    ASSERT_TRUE(waitFor(game, [&] { return !feedPages().empty(); })) << "the login leads to the feed page";
    ASSERT_EQ(feedPages().size(), 1u);
    const fixtures::LoopbackRequest page = feedPages()[0];
    EXPECT_EQ(page.method, "POST");
    // The boundary is whatever follows "boundary=", which is 9 characters, in the Content-Type
    // header.
    const std::string type = page.header("Content-Type");
    std::vector<fixtures::FakeFacebook::Part> parts;
    ASSERT_TRUE(
        fixtures::FakeFacebook::parseMultipart(page.body, type.substr(type.find("boundary=") + 9), parts));
    std::string attachment;
    // If several parts are named attachment, the last one wins.
    for (const auto& part : parts)
        if (part.name == "attachment") attachment = part.value;
    EXPECT_NE(attachment.find("\"description\":\"I just delivered " + std::to_string(score) +
                              " loads in Park Dash. Think you can do better?\""),
              std::string::npos)
        << attachment;
    // The fake records anything in the game's requests that it rejected; none may be recorded.
    EXPECT_EQ(facebook.problems(), std::vector<std::string>{});
    FBDialog* feed = nullptr;
    ASSERT_TRUE(waitFor(game, [&] {
        feed = openDialog();
        return feed && feed->title() == fixtures::FakeFacebook::kStreamTitle;
    })) << "the feed page is shown for the player to edit";
    game.run(1); // the bounce is over
    test::saveScreenPNG(game, "share-facebook-feed");

    // The player posts the story: the page's form goes to the service and the page ends the dialog.
    Ref<FBDialog> posting(feed);
    ASSERT_TRUE(posting->webView()->submitForm(0, "allow"));
    EXPECT_TRUE(waitFor(game, [&] { return posting->isDismissed(); }));
    bool posted = false;
    // Counts as posted if any POST to /fake/end?page=stream carried "allow=" in its body.
    for (const auto& r : facebook.server().requests())
        posted = posted || (r.method == "POST" && r.path == "/fake/end?page=stream" &&
                            r.body.find("allow=") != std::string::npos);
    EXPECT_TRUE(posted);
    game.run(1);
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(SeededRunSharesTest, TheAboutScreensEmailSendPutsOneMessageWithTheConfiguredSubjectInTheOutbox) {
    // Only the About layout is replaced, with the copy from the source tree; every other bundle
    // file is linked.
    BundleVariant bundle({{"AboutTamblewickController.plist", aboutLayout()}});
    test::GameDriver game{{bundle.path(), 1, kSeed}};
    game.setBeforeLaunch([] { game::installQuibServices(); });
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.tapButtonAndWait("2030_orvobtn.png"));
    AboutTamblewickController* about = AboutTamblewickController::current();
    ASSERT_TRUE(about);

    platform::Button* email = nullptr;
    // Finds the button titled "E-mail" in its normal state among the landscape view's subviews; if
    // several match, the last one wins.
    for (const platform::Ref<platform::View>& view : about->landscapeView()->subviews())
        if (auto* b = dynamic_cast<platform::Button*>(view.get()); b && b->titleForState(0) == "E-mail")
            email = b;
    ASSERT_TRUE(email);
    tapView(game, email);
    // The composer is read straight after the tap with no wait, so the tap must present it at
    // once.
    auto* composer =
        dynamic_cast<platform::MailComposeViewController*>(game.app()->controller()->modalViewController());
    ASSERT_TRUE(composer) << "the composer is presented over the About screen";
    EXPECT_EQ(composer->message().subject, "Have you played Park Dash?");

    composer->setToRecipients({"friend@example.com"}); // the player's to give
    composer->send();
    game.run(1);
    std::vector<std::string> sent;
    // The outbox must hold exactly one file after send, and that file must contain the configured
    // subject header.
    for (const auto& entry : fs::directory_iterator(platform::MailComposeViewController::outboxFolder()))
        sent.push_back(entry.path().string());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(readText(sent[0]).find("Subject: Have you played Park Dash?"), std::string::npos);
    platform::AlertView* notice = nullptr;
    // The confirmation is found by its message, not its title; the last matching alert is kept.
    for (platform::AlertView* alert : platform::AlertView::visibleAlerts())
        if (alert->message() == "Your email was sent.") notice = alert;
    EXPECT_TRUE(notice);
    EXPECT_EQ(game.app()->controller()->modalViewController(), nullptr) << "the About screen dismissed it";
    // Dismissing the composer must leave the same About screen as the current one.
    EXPECT_EQ(AboutTamblewickController::current(), about) << "the About screen stays";
    EXPECT_EQ(sharedMedia(game.home()), std::vector<std::string>{"Email"}) << "the e-mail is measured";
}

// As shipped the services have no endpoints: no name is looked up and nothing is sent. The tweet's sign-in
// screen and the Facebook login dialog each say, where their page would be, that the service could not be
// reached, with Try Again; Cancel and the close button end the shares. The run plays as on the silent
// seams.
TEST_F(SeededRunSharesTest, WithNoEndpointsTheSharesSayWhyAndTheRunHashesAsOnTheSilentSeams) {
    // The first launch, with no services, gives the reference hash; the second launch with
    // services must match it.
    uint64_t silent = 0;
    {
        test::GameDriver game{{test::generatedBundle(), 1, kSeed}};
        ASSERT_TRUE(game.launch());
        silent = playLevelOne(game);
        game.quit();
    }
    // Clears the services between the launches, as in the silent-run test.
    cleanServices();
    test::GameDriver game{{test::generatedBundle(), 1, kSeed}};
    game.setBeforeLaunch([] { game::installQuibServices(); });
    ASSERT_TRUE(game.launch());
    const uint64_t shared = playLevelOne(game);
    EXPECT_NE(silent, 0u);
    EXPECT_EQ(shared, silent);

    ASSERT_TRUE(game.tapButton("2029_tweetbtn.png"));
    Ref<QJOAuthTwitterController> signIn;
    // Only 30 passes here. Each pass resets the Ref to the current modal controller and waits for
    // it to finish loading with a load error set.
    ASSERT_TRUE(waitFor(
        game,
        [&] {
            signIn.reset(
                dynamic_cast<QJOAuthTwitterController*>(game.app()->controller()->modalViewController()));
            return signIn && !signIn->webView()->isLoading() && signIn->loadError();
        },
        30))
        << "the sign-in screen is up and says why its page is missing";
    // No page text arrived, so the error panel is all the player sees.
    EXPECT_EQ(signIn->webView()->text(), "") << "no page came";
    SocialLoadErrorView* twitterPanel = signIn->errorView();
    ASSERT_TRUE(twitterPanel);
    EXPECT_FALSE(twitterPanel->isHidden());
    EXPECT_EQ(twitterPanel->headline(), "Twitter could not be reached.");
    EXPECT_EQ(twitterPanel->reason(), "A server with the specified hostname could not be found. Please check "
                                      "your connection and try again.");
    // The panel offers Try Again, shown while the service is unreachable.
    EXPECT_FALSE(twitterPanel->tryAgainButton()->isHidden());
    game.run(1);
    test::saveScreenPNG(game, "share-twitter-unreachable");
    expectPanelSeen(game, twitterPanel);
    signIn->cancel(nullptr); // its Cancel still leads out
    game.run(1);
    EXPECT_EQ(game.app()->controller()->modalViewController(), nullptr) << "one screen: the share has ended";
    EXPECT_FALSE(TwitterManager::instance()->IsLoggedIn());

    ASSERT_TRUE(game.tapButton("2029_facebookbtn.png"));
    // This scan runs front to back and returns the first open dialog.
    auto openDialog = [&]() -> FBDialog* {
        for (const platform::Ref<platform::View>& view : game.app()->window()->subviews())
            if (auto* dialog = dynamic_cast<FBDialog*>(view.get()); dialog && !dialog->isDismissed())
                return dialog;
        return nullptr;
    };
    Ref<FBDialog> login;
    ASSERT_TRUE(waitFor(
        game,
        [&] {
            // Each pass replaces the held dialog with the current one, or with null if none is
            // open.
            login.reset(openDialog());
            return login && login->loadError();
        },
        30))
        << "the login dialog is up and says why its page is missing";
    SocialLoadErrorView* facebookPanel = login->errorView();
    ASSERT_TRUE(facebookPanel);
    EXPECT_EQ(facebookPanel->headline(), "Facebook could not be reached.");
    game.run(1); // the bounce is over
    test::saveScreenPNG(game, "share-facebook-unreachable");
    expectPanelSeen(game, facebookPanel);
    // Trying again while still unreachable says why again; closing ends the share.
    facebookPanel->tryAgainButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_TRUE(waitFor(
        game, [&] { return login->loadError() != nullptr; }, 30));
    EXPECT_FALSE(login->isDismissed());
    // The close button ends the share; after a second no open dialog may remain.
    login->closeButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    game.run(1);
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(alertTitled("Tweet Confirmation"), nullptr);
    // With no endpoints configured, nothing from the run or the shares may be uploading.
    EXPECT_EQ(::QuibMetrics::existing()->uploadsInFlight(), 0u);
}

} // namespace seeded_run_shares_test
