/*
 * Checks SendMail, a view controller that shows a mail composer modally. It hands the message
 * fields to the composer, releases the attachment data once the composer holds it, and tells its
 * delegate once for each result. A send writes the message as one file in the composer's outbox
 * folder. Without mail set up, no composer is shown. The not-set-up alert reads its text from the
 * current language's strings table, and the view turns only to landscape.
 */
#include "QuibExtensions/ClassesFreeSourceCode/SendMail.h"

#include <gtest/gtest.h>

#include "QuibExtensions/ClassesFreeSourceCode/LocaleHelper.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"

namespace send_mail_test {

using namespace platform;

// Counts the finish callbacks so the tests can check that each composer reports exactly once.
struct Finished : Object, SendMailDelegate {
    void onSendMailFinished() override { ++count; }
    int count = 0;
};

class SendMailTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The composer's static settings and the language are reset before and after each test.
        MailComposeViewController::resetSettings();
        LocaleHelper::reset();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        sender = SendMail::sendWithDelegate(finished.get());
        // The sender's view goes into a key window so that it can present the composer.
        window->addSubview(sender->view());
    }
    void TearDown() override {
        MailComposeViewController::resetSettings();
        LocaleHelper::reset();
        UITest::TearDown();
    }
    std::string outboxText() {
        std::vector<std::string> files = contentsOfDirectory(MailComposeViewController::outboxFolder());
        // A message that is not exactly one file comes back as a count string, so a failed check
        // shows how many files there were.
        if (files.size() != 1) return "(" + std::to_string(files.size()) + " files)";
        std::optional<Bytes> bytes = readFile(MailComposeViewController::outboxFolder() + "/" + files[0]);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "";
    }
    fixtures::TempSandbox sandbox;
    Ref<Finished> finished = make<Finished>();
    Ref<Window> window;
    Ref<SendMail> sender;
};

TEST_F(SendMailTest, TheComposerSendsTheMessageAndTheDelegateHearsOnce) {
    EXPECT_TRUE(SendMail::canSendInAppMail());
    sender->setMsgTo("friend@example.com");
    sender->setMsgSubject("My Park Dash score");
    sender->setMsgBody("<b>1200</b> points");
    sender->setIsHTMLBody(true);
    sender->setMsgAttachmentData({1, 2, 3, 4});
    sender->setMsgAttachmentMimeType("image/png");
    sender->setMsgAttachmentFileName("score.png");
    sender->displayMailComposer();
    MailComposeViewController* picker = sender->picker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(sender->modalViewController(), picker);
    // After the composer is shown, the sender no longer holds the attachment bytes.
    EXPECT_EQ(sender->msgAttachmentData(), nullptr) << "given up once the composer holds it";

    picker->send();
    EXPECT_EQ(finished->count, 1);
    EXPECT_EQ(sender->picker(), nullptr);
    EXPECT_EQ(sender->modalViewController(), nullptr);
    std::string text = outboxText();
    EXPECT_NE(text.find("To: friend@example.com\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Subject: My Park Dash score\r\n"), std::string::npos);
    EXPECT_NE(text.find("Content-Type: text/html; charset=UTF-8"), std::string::npos);
    // The body may be written raw or quoted-printable, where < becomes =3C and > becomes =3E.
    // Either form passes.
    EXPECT_NE(text.find("=3Cb=3E1200=3C/b=3E points") == std::string::npos
                  ? text.find("<b>1200</b> points")
                  : text.find("=3Cb=3E1200=3C/b=3E points"),
              std::string::npos);
    EXPECT_NE(text.find("Content-Type: image/png; name=\"score.png\""), std::string::npos);
    EXPECT_NE(text.find("AQIDBA=="), std::string::npos) << "the attachment in base64";

    // Pressing again on the finished composer tells nobody.
    picker->cancel();
    EXPECT_EQ(finished->count, 1);
}

TEST_F(SendMailTest, EveryResultEndsTheComposerOnce) {
    sender->setMsgTo("friend@example.com");
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        sender->displayMailComposer();
        MailComposeViewController* picker = sender->picker();
        ASSERT_TRUE(picker);
        // A second call while a composer is open keeps that same composer and does not open
        // another.
        sender->displayMailComposer(); // one at a time
        EXPECT_EQ(sender->picker(), picker);
        // Cancel, save and send each end the composer, clear the picker and notify the delegate
        // exactly once.
        if (press == 0) picker->cancel();
        if (press == 1) picker->save();
        if (press == 2) picker->send();
        EXPECT_EQ(finished->count, press + 1);
        EXPECT_FALSE(sender->picker());
    }
}

TEST_F(SendMailTest, WithoutMailSetUpNothingShows) {
    // No mail account and no composer class each make canSendInAppMail false, and in both cases
    // displayMailComposer shows nothing.
    MailComposeViewController::setCanSendMail(false);
    EXPECT_FALSE(SendMail::canSendInAppMail());
    sender->displayMailComposer();
    EXPECT_FALSE(sender->picker());
    EXPECT_FALSE(sender->modalViewController());
    MailComposeViewController::resetSettings();
    MailComposeViewController::setClassPresent(false);
    EXPECT_FALSE(SendMail::canSendInAppMail());
    sender->displayMailComposer();
    EXPECT_FALSE(sender->picker());
}

TEST_F(SendMailTest, TheNotSetUpAlertReadsTheLanguagesTable) {
    Value german = Value::dictionary();
    german.set("SendMail_EmailNotSetup_Title", "E-Mail fehlt");
    german.set("SendMail_EmailNotSetup_Button", "OK");
    // The table is written as an XML property list named after the language, as the helper
    // expects.
    sandbox.addBundleFile(
        "German.strings",
        std::string(reinterpret_cast<const char*>(writePropertyList(german, PropertyListFormat::XML).data()),
                    writePropertyList(german, PropertyListFormat::XML).size()));
    LocaleHelper::setLanguage(LocaleHelper::kGerman);
    SendMail::showEmailNotSetupAlertView();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    AlertView* alert = AlertView::visibleAlerts()[0];
    EXPECT_EQ(alert->title(), "E-Mail fehlt");
    // The German table has no message key, so the key itself is shown.
    EXPECT_EQ(alert->message(), "SendMail_EmailNotSetup_Message") << "untranslated: the key shows";
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
    AlertView::resetVisibleAlerts();

    // No English table exists in the sandbox, so every text falls back to its key.
    LocaleHelper::setLanguage(LocaleHelper::kEnglish); // no English table at all
    SendMail::showEmailNotSetupAlertView();
    EXPECT_EQ(AlertView::visibleAlerts()[0]->title(), "SendMail_EmailNotSetup_Title");
}

TEST_F(SendMailTest, TurnsOnlyToLandscapeAndLiesOverTheLandscapeScreen) {
    struct Case {
        InterfaceOrientation orientation;
        bool turns;
    };
    // Only the two landscape orientations may rotate.
    const Case cases[] = {{InterfaceOrientation::Portrait, false},
                          {InterfaceOrientation::PortraitUpsideDown, false},
                          {InterfaceOrientation::LandscapeRight, true},
                          {InterfaceOrientation::LandscapeLeft, true}};
    for (const Case& c : cases)
        EXPECT_EQ(sender->shouldAutorotateToInterfaceOrientation(c.orientation), c.turns);
    View* view = sender->view();
    // (240, 160) is the centre of a 480 × 320 landscape screen. A transform b of 1 is the sine of
    // a 90° rotation.
    EXPECT_EQ(view->center(), (Point{240, 160}));
    EXPECT_NEAR(view->transform().b, 1, 1e-6) << "a quarter turn";
    EXPECT_FALSE(view->isOpaque());
}

} // namespace send_mail_test
