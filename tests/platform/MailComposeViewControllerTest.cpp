/*
 * Checks MailComposeViewController from composing a message through to the files it writes and the
 * results it reports. Listener records each result code with its error code; a sent message lands
 * in outboxFolder and a saved one in draftsFolder. The helpers read a written file back: parsePart
 * unfolds headers and decodes a body by its transfer encoding, and readMessage splits a multipart
 * message at its boundary. The fixture resets the class-wide settings before and after each test,
 * so turning off canSendMail or the class does not carry over into the next test.
 */
#include "platform/services/MailComposeViewController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"

namespace mail_compose_view_controller_test {

using namespace platform;

struct Listener : Object, MailComposeViewControllerDelegate {
    // Results are kept as ints, which the tests read as 0 cancelled, 1 saved, 2 sent and 3 failed.
    // -1 marks a call made without an error.
    void mailComposeController(MailComposeViewController*, MailComposeResult result, Error* error) override {
        results.push_back(static_cast<int>(result));
        errorCodes.push_back(error ? error->code() : -1);
    }
    std::vector<int> results, errorCodes;
};

// A message file read back: its headers unfolded, and its parts (headers and decoded bodies).
struct Part {
    std::map<std::string, std::string> headers;
    std::string body;
};

// An "=" before CR LF is a soft line break and is dropped. An "=" before two hex digits becomes
// that byte, so "=3D" gives "=". Everything else is copied.
std::string decodeQuotedPrintable(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '=') {
            out += s[i];
        } else if (s.compare(i + 1, 2, "\r\n") == 0) {
            i += 2;
        } else {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
    }
    return out;
}

// Every alphabet character adds 6 bits, and once 8 are pending the top 8 are emitted. For "TWE=",
// T and W make 12 bits, giving "M" with 4 left over; E brings that to 10, giving "a" with 2 left
// over, and "=" is skipped.
std::string decodeBase64(const std::string& s) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int bits = 0, value = 0;
    for (char c : s) {
        size_t k = alphabet.find(c);
        if (k == std::string::npos) continue; // line breaks and padding
        value = (value << 6) | static_cast<int>(k);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

Part parsePart(const std::string& text) {
    Part part;
    // The first blank line ends the headers. With no blank line, the whole text is headers and the
    // body is empty.
    size_t split = text.find("\r\n\r\n");
    std::string head = text.substr(0, split);
    part.body = split == std::string::npos ? "" : text.substr(split + 4);
    size_t start = 0;
    std::string last;
    while (start < head.size()) {
        size_t end = head.find("\r\n", start);
        if (end == std::string::npos) end = head.size();
        std::string line = head.substr(start, end - start);
        // A line starting with a space continues the previous header and is appended with that
        // space, so "To: a,\r\n b" reads as "a, b".
        if (!line.empty() && line[0] == ' ') {
            part.headers[last] += line;
        } else {
            size_t colon = line.find(": ");
            last = line.substr(0, colon);
            part.headers[last] = line.substr(colon + 2);
        }
        start = end + 2;
    }
    // Reading through operator[] inserts an empty entry when a header is absent, so count() is
    // only meaningful for names never read this way.
    std::string encoding = part.headers["Content-Transfer-Encoding"];
    if (encoding == "quoted-printable") part.body = decodeQuotedPrintable(part.body);
    if (encoding == "base64") part.body = decodeBase64(part.body);
    return part;
}

// The message's own headers, then its parts (the message itself when it has none).
std::vector<Part> readMessage(const std::string& path) {
    std::optional<Bytes> bytes = readFile(path);
    EXPECT_TRUE(bytes) << path;
    // An unreadable file records a failure and is then parsed as empty text, giving one part with
    // no headers.
    std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : "";
    Part top = parsePart(text);
    std::vector<Part> parts{top};
    std::string type = top.headers["Content-Type"];
    size_t b = type.find("boundary=\"");
    if (b == std::string::npos) return parts;
    // The boundary is taken from the quoted value after boundary= and prefixed with "--", the form
    // each delimiter line has in the text.
    std::string boundary = "--" + type.substr(b + 10, type.find('"', b + 10) - b - 10);
    size_t at = text.find(boundary);
    while (at != std::string::npos) {
        size_t begin = at + boundary.size();
        // A "--" right after a delimiter marks the closing delimiter and ends the parts.
        if (text.compare(begin, 2, "--") == 0) break;
        size_t next = text.find(boundary, begin);
        // For boundary b and the text "--b\r\nH: v\r\n\r\nx\r\n--b--", the part is "H:
        // v\r\n\r\nx".
        parts.push_back(parsePart(text.substr(begin + 2, next - begin - 2 - 2))); // less the CR LF around
        at = next;
    }
    return parts;
}

class MailComposeViewControllerTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MailComposeViewController::resetSettings();
        composer = make<MailComposeViewController>();
        ASSERT_TRUE(composer->init());
        composer->setMailComposeDelegate(listener.get());
    }
    void TearDown() override {
        MailComposeViewController::resetSettings();
        UITest::TearDown();
    }
    fixtures::TempSandbox sandbox;
    Ref<Listener> listener = make<Listener>();
    Ref<MailComposeViewController> composer;
};

TEST_F(MailComposeViewControllerTest, ASentMessageReadsBack) {
    composer->setToRecipients({"ann@example.com", "bo@example.com"});
    composer->setCcRecipients({"cy@example.com"});
    composer->setBccRecipients({"di@example.com"});
    composer->setSubject("Park Dash score: 1200 — beat it");
    // The body has a bare LF, a line over 100 characters and an "=", and each must survive
    // encoding. The LF comes back as CR LF.
    composer->setMessageBody("Line one\nLine two with a long tail " + std::string(80, 'x') + " = done",
                             false);
    // A zero and 0xFF among the bytes make this a binary round trip through the attachment's
    // encoding.
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', 0, 1, 2, 0xFF};
    composer->addAttachmentData(png, "image/png", "score.png");
    composer->send();
    EXPECT_EQ(listener->results, std::vector<int>{2});
    EXPECT_EQ(listener->errorCodes, std::vector<int>{-1});
    ASSERT_FALSE(composer->writtenPath().empty());
    EXPECT_EQ(stringByDeletingLastPathComponent(composer->writtenPath()),
              MailComposeViewController::outboxFolder());
    EXPECT_EQ(pathExtension(composer->writtenPath()), "eml");

    std::vector<Part> parts = readMessage(composer->writtenPath());
    // Three parts: the message itself, the text body and the attachment.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].headers["To"], "ann@example.com, bo@example.com");
    EXPECT_EQ(parts[0].headers["Cc"], "cy@example.com");
    EXPECT_EQ(parts[0].headers["Bcc"], "di@example.com");
    EXPECT_EQ(parts[0].headers["MIME-Version"], "1.0");
    EXPECT_EQ(parts[0].headers["Subject"].rfind("=?UTF-8?B?", 0), 0u) << "non-ASCII as encoded words";
    EXPECT_EQ(parts[1].headers["Content-Type"], "text/plain; charset=UTF-8");
    EXPECT_EQ(parts[1].body, "Line one\r\nLine two with a long tail " + std::string(80, 'x') + " = done");
    EXPECT_EQ(parts[2].headers["Content-Type"], "image/png; name=\"score.png\"");
    EXPECT_EQ(parts[2].headers["Content-Disposition"], "attachment; filename=\"score.png\"");
    EXPECT_EQ(parts[2].body, std::string(png.begin(), png.end()));

    // Finished: the buttons do nothing more.
    composer->save();
    composer->cancel();
    EXPECT_EQ(listener->results.size(), 1u);
}

TEST_F(MailComposeViewControllerTest, LineBreaksInHeadersBecomeSpaces) {
    // CR and LF each become a space, so the subject reads "Hi  Bcc: ..." with two spaces, and no
    // Bcc header is made.
    composer->setSubject("Hi\r\nBcc: everyone@example.com");
    composer->setToRecipients({"ann@example.com\nX-Evil: 1"});
    composer->setCcRecipients({"bo@example.com"}); // the broken address is no recipient
    composer->setMessageBody("<p>Hello</p>", true);
    composer->send();
    std::vector<Part> parts = readMessage(composer->writtenPath());
    // There is no attachment, so the message is a single part with no boundary, and its body gains
    // a closing CR LF.
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].headers["Subject"], "Hi  Bcc: everyone@example.com");
    EXPECT_EQ(parts[0].headers.count("Bcc"), 0u);
    EXPECT_EQ(parts[0].headers.count("X-Evil"), 0u);
    EXPECT_EQ(parts[0].headers["Content-Type"], "text/html; charset=UTF-8");
    EXPECT_EQ(parts[0].body, "<p>Hello</p>\r\n");
}

TEST_F(MailComposeViewControllerTest, ResultsOfTheButtons) {
    struct Case {
        const char* name;
        void (MailComposeViewController::*press)();
        int result;
        bool outbox, drafts;
    };
    const Case cases[] = {
        {"cancel", &MailComposeViewController::cancel, 0, false, false},
        {"save", &MailComposeViewController::save, 1, false, true},
        {"send", &MailComposeViewController::send, 2, true, false},
    };
    // Each press runs on a fresh controller with both folders removed, so the file counts come
    // from that press alone: cancel writes nothing, save writes one draft and send writes one
    // outbox message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeItem(MailComposeViewController::outboxFolder());
        removeItem(MailComposeViewController::draftsFolder());
        Ref<MailComposeViewController> one = make<MailComposeViewController>();
        one->init();
        one->setMailComposeDelegate(listener.get());
        one->setToRecipients({"ann@example.com"});
        listener->results.clear();
        (one.get()->*c.press)();
        EXPECT_EQ(listener->results, std::vector<int>{c.result});
        EXPECT_EQ(contentsOfDirectory(MailComposeViewController::outboxFolder()).size(), c.outbox ? 1u : 0u);
        EXPECT_EQ(contentsOfDirectory(MailComposeViewController::draftsFolder()).size(), c.drafts ? 1u : 0u);
    }
}

TEST_F(MailComposeViewControllerTest, AnUnwritableOutboxGivesFailed) {
    // A file where the outbox folder should be.
    std::string outbox = MailComposeViewController::outboxFolder();
    // The parent folder is created first so a plain file can take the outbox folder's path, and
    // the outbox folder then cannot be made.
    createDirectory(stringByDeletingLastPathComponent(outbox));
    ASSERT_TRUE(writeFileAtomically(outbox, std::string_view("in the way")));
    composer->setToRecipients({"ann@example.com"});
    LogCapture log;
    composer->send();
    EXPECT_EQ(listener->results, std::vector<int>{3});
    EXPECT_EQ(listener->errorCodes, std::vector<int>{MailComposeErrorCodeSendFailed});
    EXPECT_TRUE(composer->writtenPath().empty());
    EXPECT_TRUE(log.contains("MailComposeViewController: cannot"));
}

// classNamed finds the controller class by this one name only. The class found reads canSendMail
// anew on each call, since its answer changes after setCanSendMail, and setClassPresent(false)
// makes the lookup fail.
TEST_F(MailComposeViewControllerTest, TheClassAndCanSendMailAreSettings) {
    const MailComposeViewController::Class* found =
        MailComposeViewController::classNamed("MFMailComposeViewController");
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->canSendMail());
    EXPECT_TRUE(found->make());
    EXPECT_FALSE(MailComposeViewController::classNamed("MFMessageComposeViewController"));
    MailComposeViewController::setCanSendMail(false);
    EXPECT_FALSE(found->canSendMail());
    MailComposeViewController::setClassPresent(false);
    EXPECT_FALSE(MailComposeViewController::classNamed("MFMailComposeViewController"));
}

TEST_F(MailComposeViewControllerTest, TheScreenTakesWhatTheUserTypesAndDraws) {
    composer->setToRecipients({"ann@example.com"});
    composer->setSubject("My score");
    composer->setMessageBody("I scored 1200 in Park Dash.\nCan you beat it?", false);
    Screen::mainScreen()->setBounds(makeRect(0, 0, 320, 480));
    Ref<Window> window = makeView<Window>(Screen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    window->setRootViewController(composer.get());
    window->layoutIfNeeded();
    // The navigation bar shows the subject as its title, and the To field shows the recipients.
    EXPECT_EQ(composer->navigationBar()->shownTitle(), "My score");
    EXPECT_EQ(composer->toField()->text(), "ann@example.com");

    Ref<Image> image = Renderer::renderView(composer->view());
    ASSERT_TRUE(image);
    fixtures::saveRender(image.get(), "mail-composer");
    EXPECT_TRUE(
        fixtures::near(fixtures::pixelAt(image.get(), 300, 200), fixtures::Rgba8{255, 255, 255, 255}));

    // Typing in the window: one more address, then Send on the bar.
    touches.tap(Point{200, 20 + 44 + 20});
    ASSERT_TRUE(composer->toField()->isEditing());
    composer->toField()->insertText(", bo@example.com");
    composer->bodyView()->becomeFirstResponder();
    // returnKey puts a line break into the body before "Ann". The file writes it as CR LF, with
    // another CR LF closing the body.
    composer->bodyView()->returnKey();
    composer->bodyView()->insertText("Ann");
    View* send = composer->navigationBar()->rightView();
    ASSERT_TRUE(send);
    Rect r = send->convertRectToView(send->bounds(), nullptr);
    touches.tap(Point{rectMidX(r), rectMidY(r)});
    ASSERT_EQ(listener->results, std::vector<int>{2});
    std::vector<Part> parts = readMessage(composer->writtenPath());
    EXPECT_EQ(parts[0].headers["To"], "ann@example.com, bo@example.com");
    EXPECT_EQ(parts[0].body, "I scored 1200 in Park Dash.\r\nCan you beat it?\r\nAnn\r\n");
    EXPECT_FALSE(Keyboard::sharedKeyboard()->isVisible()) << "finishing ends the editing";
}

TEST_F(MailComposeViewControllerTest, SendNeedsARecipient) {
    struct Case {
        const char* name;
        std::vector<std::string> to, cc, bcc;
        bool sends;
    };
    // Only well-formed addresses count. Blank strings, a missing part on either side of "@", a
    // space, two "@" and "<>" do not count, while "Name <address>" does, and a Bcc alone is
    // enough.
    const Case cases[] = {
        {"none", {}, {}, {}, false},
        {"empty and blank", {"", "  "}, {""}, {}, false},
        {"not addresses", {"ann", "@example.com", "ann@", "ann @example.com", "a@b@c"}, {"<>"}, {}, false},
        {"to", {"ann@example.com"}, {}, {}, true},
        {"cc with a name", {}, {"Bo Smith <bo@example.com>"}, {}, true},
        {"bcc only", {}, {}, {"di@example.com"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeItem(MailComposeViewController::outboxFolder());
        listener->results.clear();
        Ref<MailComposeViewController> one = make<MailComposeViewController>();
        one->init();
        one->setMailComposeDelegate(listener.get());
        one->setToRecipients(c.to);
        one->setCcRecipients(c.cc);
        one->setBccRecipients(c.bcc);
        // Before and after the screen is made (its fields then hold the addresses).
        for (bool loaded : {false, true}) {
            if (loaded) one->view();
            // The answer is the same whether it comes from the stored lists or from the loaded
            // fields, and the Send item follows it.
            EXPECT_EQ(one->hasRecipient(), c.sends);
            EXPECT_EQ(one->sendItem()->isEnabled(), c.sends);
        }
        LogCapture logs;
        one->send();
        EXPECT_EQ(one->isFinished(), c.sends);
        EXPECT_EQ(listener->results, c.sends ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_EQ(contentsOfDirectory(MailComposeViewController::outboxFolder()).size(), c.sends ? 1u : 0u);
        // A refused send logs "without a recipient", finishes nothing, reports nothing and writes
        // no file.
        EXPECT_EQ(logs.contains("without a recipient"), !c.sends);
    }
}

// As on a phone: the Send button is dimmed and does nothing until a recipient is typed.
TEST_F(MailComposeViewControllerTest, SendWaitsForARecipientToBeTyped) {
    composer->setSubject("My score");
    Screen::mainScreen()->setBounds(makeRect(0, 0, 320, 480));
    Ref<Window> window = makeView<Window>(Screen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    window->setRootViewController(composer.get());
    window->layoutIfNeeded();
    // Lays out first, so the bar's right view reflects the current recipients before it is read.
    auto sendButton = [&] {
        window->layoutIfNeeded();
        return dynamic_cast<Control*>(composer->navigationBar()->rightView());
    };
    auto tapSend = [&] {
        Rect r = sendButton()->convertRectToView(sendButton()->bounds(), nullptr);
        touches.tap(Point{rectMidX(r), rectMidY(r)});
    };
    ASSERT_TRUE(sendButton());
    EXPECT_FALSE(sendButton()->isEnabled());
    Ref<Image> image = Renderer::renderView(composer->view());
    ASSERT_TRUE(image);
    fixtures::saveRender(image.get(), "mail-composer-no-recipient");
    tapSend();
    EXPECT_TRUE(listener->results.empty());
    EXPECT_FALSE(composer->isFinished());
    EXPECT_TRUE(contentsOfDirectory(MailComposeViewController::outboxFolder()).empty());

    touches.tap(Point{200, 20 + 44 + 20}); // the To field
    ASSERT_TRUE(composer->toField()->isEditing());
    // A partial address is not an address, so Send stays dimmed.
    composer->toField()->insertText("ann@");
    EXPECT_FALSE(sendButton()->isEnabled());
    composer->toField()->insertText("example.com");
    EXPECT_TRUE(sendButton()->isEnabled());
    // Eleven deletions remove the eleven characters just typed, leaving the partial address again.
    for (int i = 0; i < 11; ++i)
        composer->toField()->deleteBackward();
    EXPECT_FALSE(sendButton()->isEnabled()) << composer->toField()->text();
    composer->toField()->insertText("example.com");
    tapSend();
    ASSERT_EQ(listener->results, std::vector<int>{2});
    std::vector<Part> parts = readMessage(composer->writtenPath());
    // Only the typed address is written, because the earlier dimmed tap sent nothing.
    EXPECT_EQ(parts[0].headers["To"], "ann@example.com");
}

} // namespace mail_compose_view_controller_test
