/*
 * Checks what FacebookStreamDialog sends to the feed page: the fields it posts, their order, and
 * how a submit on the page reaches the delegate. showFeedPage fills every field and shows the
 * dialog, and lastPageParts reads the multipart body the fake server received, splitting it at the
 * boundary named in Content-Type.
 */
#include "social/FacebookStreamDialog.h"

#include <gtest/gtest.h>

#include "tests/social/FBDialogTesting.h"

namespace facebook_stream_dialog_test {

using fixtures::FakeFacebook;
using platform::make;
using platform::Ref;

class FacebookStreamDialogTest : public test::FBDialogFixture {
protected:
    Ref<FacebookStreamDialog> showFeedPage() {
        Ref<FacebookStreamDialog> dialog = make<FacebookStreamDialog>();
        EXPECT_TRUE(dialog->initWithSession(session.get()));
        // A new dialog starts with empty strings for the attachment and the prompt.
        EXPECT_EQ(dialog->attachment(), "");
        EXPECT_EQ(dialog->userMessagePrompt(), "");
        dialog->setAttachment("{\"name\":\"A\"}");
        dialog->setActionLinks("[]");
        dialog->setTargetId("222");
        dialog->setUserMessagePrompt("Say something");
        dialog->setDelegate(recorder.get());
        dialog->show();
        return dialog;
    }
    // The body parts of the last page request, in order.
    std::vector<FakeFacebook::Part> lastPageParts() {
        std::vector<FakeFacebook::Part> parts;
        auto pages = fake.pageRequests();
        if (pages.empty()) return parts;
        const std::string type = pages.back().header("Content-Type");
        const size_t at = type.find("boundary=");
        // A missing boundary or an unparsable body fails the test here rather than quietly
        // returning nothing.
        EXPECT_NE(at, std::string::npos);
        EXPECT_TRUE(FakeFacebook::parseMultipart(pages.back().body, type.substr(at + 9), parts));
        return parts;
    }
};

TEST_F(FacebookStreamDialogTest, ALoggedInSessionPostsTheFeedPageWithEveryField) {
    // Begins the session with a key and a secret, so the page is requested with session_key.
    session->begin(1001, "fakesessionkey", std::string("fakesessionsecret"), std::nullopt);
    Ref<FacebookStreamDialog> dialog = showFeedPage();
    ASSERT_TRUE(waitForTitle(dialog.get(), FakeFacebook::kStreamTitle));
    EXPECT_EQ(fake.problems(), std::vector<std::string>{});
    EXPECT_EQ(fake.pageRequests().back().path, "/connect/prompt_feed.php?display=touch");
    std::vector<std::pair<std::string, std::string>> sent;
    for (const auto& part : lastPageParts())
        sent.emplace_back(part.name, part.value);
    // The parts arrive in this fixed order: credentials, the preview and callback fields, then the
    // four fields that showFeedPage set.
    EXPECT_EQ(sent,
              (std::vector<std::pair<std::string, std::string>>{{"api_key", "KEY"},
                                                                {"session_key", "fakesessionkey"},
                                                                {"preview", "1"},
                                                                {"callback", "fbconnect:success"},
                                                                {"cancel", "fbconnect:cancel"},
                                                                {"attachment", "{\"name\":\"A\"}"},
                                                                {"action_links", "[]"},
                                                                {"target_id", "222"},
                                                                {"user_message_prompt", "Say something"}}));
    // Submitting the page's first form with "allow" ends in a single "succeed" reported to the
    // delegate, which arrives asynchronously and so is waited for.
    ASSERT_TRUE(dialog->webView()->submitForm(0, "allow"));
    ASSERT_TRUE(waitFor([&] { return !recorder->events.empty(); }));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"succeed"});
}

TEST_F(FacebookStreamDialogTest, ASessionWithoutKeySendsOnlyItsApiKey) {
    // The session is never begun, so the request carries only the API key and none of the other
    // fields.
    Ref<FacebookStreamDialog> dialog = showFeedPage();
    ASSERT_TRUE(waitFor([&] { return !fake.pageRequests().empty(); }));
    const auto parts = lastPageParts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "api_key");
    EXPECT_EQ(parts[0].value, "KEY");
}

} // namespace facebook_stream_dialog_test
