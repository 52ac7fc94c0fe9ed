// An in-app mail sender for engine games: a transparent controller, turned for the landscape game, that
// fills the platform's mail composer with the message set on it and presents it. Whatever the user does
// with the composer, the delegate hears `onSendMailFinished` once per composer shown. The delegate is not
// owned. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/MailComposeViewController.h"
#include "platform/ui/ViewController.h"

// Implementers derive from platform::Object too (held weakly).
class SendMailDelegate {
public:
    virtual ~SendMailDelegate() = default;
    virtual void onSendMailFinished() = 0;
};

class SendMail : public platform::ViewController, public platform::MailComposeViewControllerDelegate {
public:
    // Whether the platform has a mail composer and it can send.
    static bool canSendInAppMail();
    // The "mail is not set up" alert, its texts from the string table LocaleHelper names.
    static void showEmailNotSetupAlertView();
    static platform::Ref<SendMail> sendWithDelegate(SendMailDelegate* delegate);
    static platform::Ref<SendMail> send();

    bool init();
    bool initSendMailWithDelegate(SendMailDelegate* delegate);

    // The message. One recipient; an empty one means none.
    const std::string& msgTo() const { return msgTo_; }
    void setMsgTo(std::string to) { msgTo_ = std::move(to); }
    const std::string& msgSubject() const { return msgSubject_; }
    void setMsgSubject(std::string subject) { msgSubject_ = std::move(subject); }
    const std::string& msgBody() const { return msgBody_; }
    void setMsgBody(std::string body) { msgBody_ = std::move(body); }
    bool isHTMLBody() const { return isHTMLBody_; }
    void setIsHTMLBody(bool html) { isHTMLBody_ = html; }
    const std::string& msgAttachmentMimeType() const { return msgAttachmentMimeType_; }
    void setMsgAttachmentMimeType(std::string type) { msgAttachmentMimeType_ = std::move(type); }
    const std::string& msgAttachmentFileName() const { return msgAttachmentFileName_; }
    void setMsgAttachmentFileName(std::string name) { msgAttachmentFileName_ = std::move(name); }
    // Held until the composer has taken it; null when there is none.
    const std::vector<uint8_t>* msgAttachmentData() const {
        return hasAttachment_ ? &msgAttachmentData_ : nullptr;
    }
    void setMsgAttachmentData(std::vector<uint8_t> data) {
        msgAttachmentData_ = std::move(data);
        hasAttachment_ = true;
    }

    SendMailDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(SendMailDelegate* delegate) { delegate_ = delegate; }
    // The composer while it is shown.
    platform::MailComposeViewController* picker() const { return picker_.get(); }

    // Fills and presents the composer (this controller's view must be in a window); nothing when the
    // composer cannot send mail or one is shown already.
    void displayMailComposer();

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) override;
    void mailComposeController(platform::MailComposeViewController* controller,
                               platform::MailComposeResult result, platform::Error* error) override;

private:
    std::string msgTo_, msgSubject_, msgBody_, msgAttachmentMimeType_, msgAttachmentFileName_;
    bool isHTMLBody_ = false, hasAttachment_ = false;
    std::vector<uint8_t> msgAttachmentData_;
    platform::Weak<SendMailDelegate> delegate_;
    platform::Ref<platform::MailComposeViewController> picker_;
};
