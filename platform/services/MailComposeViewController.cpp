/*
 * Keeps a composer's message in a MailMessage and copies it into the To, Cc, Subject and body
 * views once loadView builds them; until then the setters change only the stored message.
 * message() and hasRecipient() prefer the views' text over the stored lists, so what the user
 * typed wins. Cancel, Save and Send each end in finish(), which marks the composer finished and
 * tells the delegate. Save and Send first write the formatted message as an .eml file in the
 * drafts or outbox folder. Process-wide settings decide whether the class can be looked up and
 * whether it can send.
 */
#include "platform/services/MailComposeViewController.h"

#include <algorithm>
#include <cmath>

#include "platform/crypto/UUID.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"

namespace platform {

namespace {

// The defaults match a device with mail set up; resetSettings assigns a fresh Settings to restore
// them.
struct Settings {
    bool present = true;
    bool canSend = true;
};

// One instance for the process, made on first use, so every static setter and query sees the same
// values.
Settings& settings() {
    static Settings s;
    return s;
}

// Height of each header row; the rows stack from the top at multiples of it.
constexpr float kRowHeight = 40;

// "a@b.c, d@e.f" as typed in an address field.
std::vector<std::string> splitAddresses(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        size_t start = current.find_first_not_of(' ');
        size_t end = current.find_last_not_of(' ');
        if (start != std::string::npos) out.push_back(current.substr(start, end - start + 1));
        current.clear();
    };
    // Line breaks become spaces first, so they are trimmed like blanks; commas and semicolons both
    // end an address.
    for (char c : oneLine(text)) {
        if (c == ',' || c == ';')
            flush();
        else
            current += c;
    }
    flush();
    return out;
}

// "name@host", or "Someone <name@host>": something on both sides of the last "@" and no blank or
// bracket in the address itself. Not a full check of the address syntax: the mail server has the last word.
bool isPlausibleAddress(const std::string& text) {
    std::string address = text;
    size_t bracket = address.rfind('<');
    // Takes the text between the last '<' and a final '>', so "Someone <name@host>" is checked as
    // "name@host".
    if (bracket != std::string::npos && address.back() == '>')
        address = address.substr(bracket + 1, address.size() - bracket - 2);
    size_t at = address.rfind('@');
    // A missing '@', or one at either end, fails: "@host" and "name@" are both rejected.
    if (at == std::string::npos || at == 0 || at + 1 == address.size()) return false;
    // The first and last '@' must be the same one: "a@b@c" has them at 1 and 3 and fails.
    return address.find_first_of(" \t<>,;") == std::string::npos && address.find('@') == at;
}

std::string joinAddresses(const std::vector<std::string>& addresses) {
    std::string out;
    // Separators go only between entries, and each entry is flattened to one line so the field
    // shows it whole.
    for (const std::string& a : addresses)
        out += (out.empty() ? "" : ", ") + oneLine(a);
    return out;
}

// Pairs a code of the composer's error domain with its message, for a failed result.
Ref<Error> mailError(MailComposeErrorCode code, const std::string& text) {
    return Error::make(kMailComposeErrorDomain, code, text);
}

} // namespace

// ---- the class and its settings

const MailComposeViewController::Class* MailComposeViewController::classNamed(std::string_view name) {
    // Made once; its make pointer builds a composer and runs init before handing it out.
    static const Class composer{[] {
                                    Ref<MailComposeViewController> c = make<MailComposeViewController>();
                                    c->init();
                                    return c;
                                },
                                &MailComposeViewController::canSendMail};
    // Both the setting and the exact name must match; any other name, or the class switched off,
    // answers null.
    return settings().present && name == "MFMailComposeViewController" ? &composer : nullptr;
}

bool MailComposeViewController::canSendMail() {
    // Sending also needs the class present, so switching the class off makes this false too.
    return settings().present && settings().canSend;
}

void MailComposeViewController::setClassPresent(bool present) {
    settings().present = present;
}

void MailComposeViewController::setCanSendMail(bool canSend) {
    settings().canSend = canSend;
}

void MailComposeViewController::resetSettings() {
    settings() = Settings{};
}

std::string MailComposeViewController::outboxFolder() {
    // Both folders sit under the sandbox's Library; write() creates them when needed.
    return stringByAppendingPathComponent(Sandbox::library(), "Mail/Outbox");
}

std::string MailComposeViewController::draftsFolder() {
    return stringByAppendingPathComponent(Sandbox::library(), "Mail/Drafts");
}

// ---- the composer

MailComposeViewController::MailComposeViewController() = default;
MailComposeViewController::~MailComposeViewController() = default;

bool MailComposeViewController::init() {
    root_ = make<ViewController>();
    root_->setTitle("New Message");
    NavigationItem* item = root_->navigationItem();
    item->setLeftBarButtonItem(
        BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Cancel, this,
                                          SEL(MailComposeViewController, cancelPressed))
            .get());
    item->setRightBarButtonItem(BarButtonItem::itemWithTitle("Send", BarButtonItemStyle::Done, this,
                                                             SEL(MailComposeViewController, sendPressed))
                                    .get());
    // Runs after the Send item is installed so that sendItem() finds it; no fields exist yet, so
    // it judges the stored lists, which start empty and leave Send disabled.
    updateSendItem();
    return initWithRootViewController(root_.get());
}

void MailComposeViewController::loadView() {
    // The base class makes the view first; build() then fills the root controller's view.
    NavigationController::loadView();
    build();
}

void MailComposeViewController::build() {
    // The To field marks a built screen, so a second call adds nothing twice.
    if (to_) return;
    View* content = root_->view();
    content->setBackgroundColor(Color::whiteColor().get());
    Rect b = content->bounds();
    float y = 0;
    // Lays out one row at height y: a right-aligned caption, a field that widens with the view and
    // a one-point rule at the row's bottom; it then advances y by one row and returns the field.
    auto row = [&](const char* caption) {
        Ref<Label> label = makeView<Label>(Rect{{8, y + 10}, {70, 20}});
        label->setText(caption);
        label->setFont(Font::systemFontOfSize(15).get());
        label->setTextColor(Color::colorWithWhite(0.55f, 1).get());
        label->setTextAlignment(TextAlignmentRight);
        label->setOpaque(false);
        content->addSubview(label.get());
        Ref<TextField> field = makeView<TextField>(Rect{{84, y + 5}, {b.size.width - 92, 30}});
        field->setFont(Font::systemFontOfSize(15).get());
        field->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
        content->addSubview(field.get());
        Ref<View> line = makeView<View>(Rect{{0, y + kRowHeight - 1}, {b.size.width, 1}});
        line->setBackgroundColor(Color::colorWithWhite(0.8f, 1).get());
        line->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
        content->addSubview(line.get());
        y += kRowHeight;
        return field;
    };
    to_ = row("To:");
    to_->setKeyboardType(KeyboardType::EmailAddress);
    cc_ = row("Cc:");
    cc_->setKeyboardType(KeyboardType::EmailAddress);
    // Only the address fields report edits, since only they decide whether Send is enabled.
    for (TextField* field : {to_.get(), cc_.get()})
        field->addTarget(this, SEL(MailComposeViewController, recipientsChanged), ControlEventEditingChanged);
    subjectField_ = row("Subject:");
    // Values given before the view existed are copied in here.
    to_->setText(joinAddresses(message_.to));
    cc_->setText(joinAddresses(message_.cc));
    subjectField_->setText(oneLine(message_.subject));
    // After three rows y is 120, so the body fills the space between the rows and the toolbar; on
    // a view too short for that the height clamps to 0.
    float bodyHeight = std::max(0.0f, b.size.height - y - Toolbar::kHeight);
    body_ = makeView<TextView>(Rect{{0, y}, {b.size.width, bodyHeight}});
    body_->setFont(Font::systemFontOfSize(15).get());
    body_->setText(message_.body);
    body_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    content->addSubview(body_.get());
    Ref<Toolbar> toolbar = makeView<Toolbar>(Rect{{0, y + bodyHeight}, {b.size.width, Toolbar::kHeight}});
    toolbar->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleTopMargin);
    std::string count;
    // The caption is empty without attachments, "1 attachment" for one and "3 attachments" for
    // three; it is counted only when the screen is built.
    if (!message_.attachments.empty())
        count = message_.attachments.size() == 1
                    ? "1 attachment"
                    : std::to_string(message_.attachments.size()) + " attachments";
    toolbar->setItems({BarButtonItem::itemWithTitle(count, BarButtonItemStyle::Plain),
                       BarButtonItem::itemWithSystemItem(BarButtonSystemItem::FlexibleSpace),
                       BarButtonItem::itemWithTitle("Save Draft", BarButtonItemStyle::Bordered, this,
                                                    SEL(MailComposeViewController, savePressed))});
    content->addSubview(toolbar.get());
}

void MailComposeViewController::setSubject(const std::string& subject) {
    message_.subject = subject;
    // An empty subject brings back the default title.
    root_->setTitle(subject.empty() ? "New Message" : oneLine(subject));
    if (subjectField_) subjectField_->setText(oneLine(subject));
}

void MailComposeViewController::setToRecipients(const std::vector<std::string>& recipients) {
    message_.to = recipients;
    if (to_) to_->setText(joinAddresses(recipients));
    // Send is judged again because the recipients changed.
    updateSendItem();
}

void MailComposeViewController::setCcRecipients(const std::vector<std::string>& recipients) {
    message_.cc = recipients;
    if (cc_) cc_->setText(joinAddresses(recipients));
    updateSendItem();
}

void MailComposeViewController::setBccRecipients(const std::vector<std::string>& recipients) {
    // Bcc has no field, so it lives only in the stored message and typed text never replaces it.
    message_.bcc = recipients;
    updateSendItem();
}

void MailComposeViewController::setMessageBody(const std::string& body, bool isHTML) {
    message_.body = body;
    // The flag only picks the body's content type when the message is formatted; the text view
    // shows the body as given.
    message_.bodyIsHTML = isHTML;
    if (body_) body_->setText(body);
}

void MailComposeViewController::addAttachmentData(const std::vector<uint8_t>& data,
                                                  const std::string& mimeType, const std::string& fileName) {
    message_.attachments.push_back(MailAttachment{data, mimeType, fileName});
}

MailMessage MailComposeViewController::message() const {
    // Starts from the stored message so that Bcc, attachments, sender and the HTML flag carry over
    // unchanged.
    MailMessage m = message_;
    // The fields hold what the user may have changed.
    if (to_) m.to = splitAddresses(to_->text());
    if (cc_) m.cc = splitAddresses(cc_->text());
    if (subjectField_) m.subject = subjectField_->text();
    if (body_) m.body = body_->text();
    return m;
}

bool MailComposeViewController::hasRecipient() const {
    // As message() reads them, without copying the body and attachments at every key.
    auto any = [](const std::vector<std::string>& addresses) {
        return std::any_of(addresses.begin(), addresses.end(), isPlausibleAddress);
    };
    // Typed To and Cc replace the stored lists once the fields exist; Bcc always comes from the
    // stored message. One plausible address in any of the three is enough.
    return any(to_ ? splitAddresses(to_->text()) : message_.to) ||
           any(cc_ ? splitAddresses(cc_->text()) : message_.cc) || any(message_.bcc);
}

BarButtonItem* MailComposeViewController::sendItem() const {
    // Null until init has made the root controller.
    return root_ ? root_->navigationItem()->rightBarButtonItem() : nullptr;
}

void MailComposeViewController::updateSendItem() {
    BarButtonItem* item = sendItem();
    bool enabled = hasRecipient();
    // Touches the item only when its state differs.
    if (item && item->isEnabled() != enabled) item->setEnabled(enabled);
}

void MailComposeViewController::recipientsChanged(Object*) {
    updateSendItem();
}

bool MailComposeViewController::write(const std::string& folder) {
    // Cleared first, so a failed write leaves writtenPath empty instead of naming an older file.
    written_.clear();
    if (!createDirectory(folder)) {
        log("MailComposeViewController: cannot make the folder %s", folder.c_str());
        return false;
    }
    double now = Clock::wallTime();
    std::string uuid = newUUIDString();
    // One UUID names the file and, after "=_", forms the MIME boundary; the "=_" prefix keeps the
    // boundary out of the encoded parts, as formatMailMessage requires.
    std::string text = formatMailMessage(message(), now, "=_" + uuid);
    // Whole seconds, then the UUID: a clock at 12.7 gives "12-<uuid>.eml", so two writes in the
    // same second still get different names.
    std::string path = stringByAppendingPathComponent(
        folder, std::to_string(static_cast<long long>(std::floor(now))) + "-" + uuid + ".eml");
    // On failure the path is logged and the caller finishes with a failed result.
    if (!writeFileAtomically(path, std::string_view(text))) {
        log("MailComposeViewController: cannot write %s", path.c_str());
        return false;
    }
    written_ = path;
    return true;
}

void MailComposeViewController::finish(MailComposeResult result, Ref<Error> error) {
    // Holds a reference for the call, so a delegate that dismisses and releases the composer
    // cannot destroy it mid-call.
    Ref<MailComposeViewController> keep(this);
    // Set before the delegate runs, so any cancel, save or send it triggers does nothing.
    finished_ = true;
    // Every field gives up the keyboard before the delegate hears the result.
    if (to_) to_->resignFirstResponder();
    if (cc_) cc_->resignFirstResponder();
    if (subjectField_) subjectField_->resignFirstResponder();
    if (body_) body_->resignFirstResponder();
    // The delegate is held weakly; if it is gone, the composer is still finished but no one hears
    // the result.
    if (Ref<MailComposeViewControllerDelegate> delegate = delegate_.lock())
        delegate->mailComposeController(this, result, error.get());
}

void MailComposeViewController::cancel() {
    if (finished_) return;
    finish(MailComposeResult::Cancelled, nullptr);
}

void MailComposeViewController::save() {
    if (finished_) return;
    // Saving needs no recipient; a failed write still finishes the composer, with a save-failed
    // error.
    if (write(draftsFolder()))
        finish(MailComposeResult::Saved, nullptr);
    else
        finish(MailComposeResult::Failed,
               mailError(MailComposeErrorCodeSaveFailed, "The draft could not be saved."));
}

void MailComposeViewController::send() {
    if (finished_) return;
    // The fields may have been changed without a key typed.
    updateSendItem();
    if (!hasRecipient()) {
        log("MailComposeViewController: not sending a message without a recipient");
        // Returns without finishing, so the composer stays open and can send once a recipient is
        // added.
        return;
    }
    if (write(outboxFolder()))
        finish(MailComposeResult::Sent, nullptr);
    else
        finish(MailComposeResult::Failed,
               mailError(MailComposeErrorCodeSendFailed, "The message could not be sent."));
}

// Each bar button action ignores its sender and runs the matching public method.
void MailComposeViewController::cancelPressed(Object*) {
    cancel();
}

void MailComposeViewController::savePressed(Object*) {
    save();
}

void MailComposeViewController::sendPressed(Object*) {
    send();
}

} // namespace platform
