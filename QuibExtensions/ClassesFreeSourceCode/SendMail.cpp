/*
 * Wraps the platform's mail composer for a landscape game. sendWithDelegate and send build the
 * sender's transparent, rotated view at once. The caller sets the message fields, puts that view
 * in a window and calls displayMailComposer, which copies the fields into a new composer and
 * presents it. mailComposeController then dismisses the composer and tells the weakly held
 * delegate. picker_ is the state the two steps share: it is set while a composer is shown and null
 * otherwise.
 */
#include "QuibExtensions/ClassesFreeSourceCode/SendMail.h"

#include "QuibExtensions/ClassesFreeSourceCode/LocaleHelper.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"

using namespace platform;

namespace {
const char* const kComposerClass = "MFMailComposeViewController";
} // namespace

bool SendMail::canSendInAppMail() {
    // The composer class is looked up by name, so on a platform without it the lookup is null and
    // the answer is false.
    const MailComposeViewController::Class* composer = MailComposeViewController::classNamed(kComposerClass);
    return composer && composer->canSendMail();
}

void SendMail::showEmailNotSetupAlertView() {
    Ref<Bundle> bundle = Bundle::main();
    const std::string& table = LocaleHelper::getLanguageTable();
    Ref<AlertView> alert = make<AlertView>();
    alert->initWithTitle(bundle->localizedStringForKey("SendMail_EmailNotSetup_Title", "", table),
                         bundle->localizedStringForKey("SendMail_EmailNotSetup_Message", "", table), nullptr,
                         bundle->localizedStringForKey("SendMail_EmailNotSetup_Button", "", table), {});
    alert->show();
}

Ref<SendMail> SendMail::sendWithDelegate(SendMailDelegate* delegate) {
    Ref<SendMail> sender = make<SendMail>();
    sender->initSendMailWithDelegate(delegate);
    return sender;
}

Ref<SendMail> SendMail::send() {
    return sendWithDelegate(nullptr);
}

bool SendMail::init() {
    return initSendMailWithDelegate(nullptr);
}

bool SendMail::initSendMailWithDelegate(SendMailDelegate* delegate) {
    delegate_ = delegate;
    // Calling view() runs loadView now, so the view exists before displayMailComposer adds the
    // composer's view to it.
    view(); // builds the view now
    return true;
}

void SendMail::loadView() {
    Ref<View> root = makeView<View>(Screen::mainScreen()->applicationFrame());
    root->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    root->setBackgroundColor(Color::clearColor().get());
    root->setOpaque(false);
    root->setCenter(Point{240, 160});
    // Turns the root view a quarter turn (π/2 radians) about the centre set above.
    root->setTransform(affineTransformMakeRotation(1.5707964f));
    setView(root.get());
}

bool SendMail::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::LandscapeRight ||
           orientation == InterfaceOrientation::LandscapeLeft;
}

void SendMail::displayMailComposer() {
    const MailComposeViewController::Class* composer = MailComposeViewController::classNamed(kComposerClass);
    // A composer still held in picker_ means one is shown, so a second call returns here.
    if (!composer || !composer->canSendMail() || picker_) return;
    // Keeps this sender alive for the rest of the method, even if the composer's setup drops the
    // caller's last reference.
    Ref<SendMail> keep(this);
    Ref<MailComposeViewController> picker = composer->make();
    if (!picker) return;
    picker->setMailComposeDelegate(this);
    if (!msgTo_.empty()) picker->setToRecipients({msgTo_});
    picker->setSubject(msgSubject_);
    picker->setMessageBody(msgBody_, isHTMLBody_);
    if (hasAttachment_) {
        picker->addAttachmentData(msgAttachmentData_, msgAttachmentMimeType_, msgAttachmentFileName_);
        // The composer holds its own copy now.
        msgAttachmentData_ = {};
        hasAttachment_ = false;
    }
    picker_ = picker;
    view()->addSubview(picker->view());
    presentModalViewController(picker.get(), true);
}

void SendMail::mailComposeController(MailComposeViewController* controller, MailComposeResult, Error*) {
    // Only the composer this sender shows, and only once.
    if (!picker_ || controller != picker_.get()) return;
    Ref<SendMail> keep(this);
    // Emptying picker_ before anything else means a repeated callback fails the check above and
    // does nothing.
    Ref<MailComposeViewController> picker = std::move(picker_);
    picker_ = nullptr;
    dismissModalViewControllerAnimated(false);
    if (picker->isViewLoaded()) picker->view()->removeFromSuperview();
    // If the delegate has gone, nobody is told. The keep above holds this sender while the
    // delegate runs, since it may release it.
    if (Ref<SendMailDelegate> delegate = delegate_.lock()) delegate->onSendMailFinished();
}
