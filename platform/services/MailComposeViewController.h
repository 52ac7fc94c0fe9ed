// The mail composer: a screen under a navigation bar (Cancel left, Send right, Save in a toolbar at the
// bottom) with To, Cc and Subject fields and the body, filled by the caller before it is shown. Send is
// enabled only while the message has a recipient (a plausible address in To, Cc or Bcc, given by the
// caller or typed); without one, sending does nothing. Nothing sends mail here: Send writes the message
// (MailMessage.h) to the outbox folder of the sandbox, Library/Mail/Outbox, and Save to Library/Mail/Drafts,
// each as a new .eml file written atomically. The delegate then hears the result once; it dismisses the
// composer. A message that cannot be written is a failed result with an error of the domain
// "MFMailComposeErrorDomain" (code 1 when sending, 0 when saving).
//
// Whether the composer exists at all and whether it can send are settings (a device without mail set up):
// callers look the class up by name and ask `canSendMail` before they make one.
//
// The delegate is not owned. Main thread only; see platform/ui/Responder.h for the UI layer's error model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Error.h"
#include "platform/services/MailMessage.h"
#include "platform/ui/NavigationController.h"

namespace platform {

class BarButtonItem;
class MailComposeViewController;
class TextField;
class TextView;

// The platform's numbers.
enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };
inline constexpr const char* kMailComposeErrorDomain = "MFMailComposeErrorDomain";
enum MailComposeErrorCode { MailComposeErrorCodeSaveFailed = 0, MailComposeErrorCodeSendFailed = 1 };

// Implementers derive from platform::Object too (held weakly).
class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    // `error` is set for the failed result only.
    virtual void mailComposeController(MailComposeViewController* controller, MailComposeResult result,
                                       Error* error) = 0;
};

class MailComposeViewController : public NavigationController {
public:
    // The composer's class as looked up by name: its maker and its canSendMail.
    struct Class {
        Ref<MailComposeViewController> (*make)();
        bool (*canSendMail)();
    };
    // The class named "MFMailComposeViewController" while the setting says it is present; else null.
    static const Class* classNamed(std::string_view name);
    static bool canSendMail();
    // Settings, both on by default; `resetSettings` restores them (tests).
    static void setClassPresent(bool present);
    static void setCanSendMail(bool canSend);
    static void resetSettings();
    // Where sent and saved messages go.
    static std::string outboxFolder();
    static std::string draftsFolder();

    MailComposeViewController();
    ~MailComposeViewController() override;
    // A composer with an empty message; answers true.
    bool init();

    MailComposeViewControllerDelegate* mailComposeDelegate() const { return delegate_.get(); }
    void setMailComposeDelegate(MailComposeViewControllerDelegate* delegate) { delegate_ = delegate; }

    void setSubject(const std::string& subject);
    void setToRecipients(const std::vector<std::string>& recipients);
    void setCcRecipients(const std::vector<std::string>& recipients);
    void setBccRecipients(const std::vector<std::string>& recipients);
    void setMessageBody(const std::string& body, bool isHTML);
    // The composer keeps its own copy of `data`.
    void addAttachmentData(const std::vector<uint8_t>& data, const std::string& mimeType,
                           const std::string& fileName);

    // The message as it stands, with what the user typed in the fields.
    MailMessage message() const;

    // What the screen's buttons do. After the first of them the composer is finished and the others do
    // nothing; each tells the delegate once. `send` does nothing while there is no recipient.
    void cancel();
    void save();
    void send();
    // Whether To, Cc or Bcc (as typed) holds an address that looks like one: "name@host", alone or as
    // "Someone <name@host>".
    bool hasRecipient() const;
    // The Send item of the navigation bar.
    BarButtonItem* sendItem() const;
    bool isFinished() const { return finished_; }
    // The file the last Send or Save wrote (empty before or when it failed).
    const std::string& writtenPath() const { return written_; }

    void loadView() override;

    // The screen's parts (made with the view).
    TextField* toField() const { return to_.get(); }
    TextField* subjectField() const { return subjectField_.get(); }
    TextView* bodyView() const { return body_.get(); }

private:
    void cancelPressed(Object*);
    void savePressed(Object*);
    void sendPressed(Object*);
    void recipientsChanged(Object*);
    void updateSendItem();
    void finish(MailComposeResult result, Ref<Error> error);
    bool write(const std::string& folder);
    void build();

    MailMessage message_;
    Weak<MailComposeViewControllerDelegate> delegate_;
    Ref<ViewController> root_;
    Ref<TextField> to_, cc_, subjectField_;
    Ref<TextView> body_;
    bool finished_ = false;
    std::string written_;
};

} // namespace platform
