/*
 * Runs the three share flows behind a lazily made, process-wide manager: an e-mail through the
 * mail composer, a tweet confirmed in an alert and sent through the Twitter manager, and a
 * Facebook story either through the editable stream dialog or through a confirmation alert
 * followed by a direct publish with the stream client. Each entry point checks its preconditions
 * (mail capability, network, sign-in state) and then calls a helper that takes texts from the
 * caller's overrides or else from the configuration. Answers come back through the composer,
 * login, stream and alert callbacks, and alerts are routed by their tag. A delegate gets an
 * outcome when it implements the matching interface, found by dynamic_cast; otherwise a success is
 * recorded in the metrics. The waiting Facebook attachment is set by the helper and taken by the
 * alert answer.
 */
#include "social/QuibShareManager.h"

#include <utility>

#include "ClassesUIKit/QuibConfig.h"
#include "ClassesUIKit/QuibMetrics.h"
#include "ClassesUIKit/QuibNetworkActivity.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"
#include "social/FBSession.h"
#include "social/FacebookConnect.h"
#include "social/FacebookSessionManager.h"
#include "social/FacebookStreamDialog.h"
#include "social/QJOAuthTwitterController.h"
#include "social/TwitterManager.h"

using platform::Ref;
using platform::ViewController;

namespace {

platform::SharedInstance<QuibShareManager>& slot() {
    return platform::SharedInstance<QuibShareManager>::lasting();
}

// The English text itself is the lookup key.
std::string localized(const char* text) {
    return platform::Bundle::main()->localizedStringForKey(text, "", "");
}

// Reading a value makes no configuration (that would start its download).
std::string configValue(const char* key) {
    // Without a configuration, or when the key is missing, the result is the empty string, so a
    // subject, tweet or description can be empty.
    QuibConfig* config = QuibConfig::existing();
    return config ? config->getValue(key).value_or("") : std::string();
}

// An alert that answers to nobody.
void showNotice(const std::string& title, const std::string& message) {
    Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
    alert->initWithTitle(title, message, nullptr, "OK", {});
    alert->show();
}

// The configuration writes a line break as the two characters backslash and n.
std::string withLineBreaks(std::string text) {
    // The search resumes at at + 1, just past the single inserted break, so text already replaced
    // is not scanned again; for example a, backslash, n, b becomes a, line break, b.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

// A controller that can show a modal screen now: on screen, and not showing one already.
bool canPresent(ViewController* controller) {
    // The window test rejects a controller that is loaded but off screen, and a modal controller
    // already shown rules it out too.
    return controller && controller->isViewLoaded() && controller->view()->window() &&
           !controller->modalViewController();
}

std::string member(const std::string& key, const std::string& value) {
    // Only the value is escaped, so keys must already be valid JSON names, as the fixed keys used
    // here are; member("type", "image") gives "type":"image".
    return "\"" + key + "\":\"" + FacebookStream::jsonEscaped(value) + "\"";
}

} // namespace

QuibShareManager* QuibShareManager::sharedInstance() {
    // The factory runs only while the slot is empty; a failed init makes it return null.
    return slot().get([] {
        // The hidden login button takes the layer's session when it is made.
        FacebookConnect::sharedInstance();
        Ref<QuibShareManager> manager = platform::make<QuibShareManager>();
        return manager->init() ? manager : nullptr;
    });
}

void QuibShareManager::purgeSharedInstance() {
    slot().purge();
}

QuibShareManager::QuibShareManager() = default;

QuibShareManager::~QuibShareManager() {
    // The button and the stream are told to forget the manager, so a late callback cannot reach it
    // after it is destroyed; the button also lets go of the session.
    if (fbAutoLoginBtn_) {
        fbAutoLoginBtn_->setDelegate(nullptr);
        fbAutoLoginBtn_->setSession(nullptr);
    }
    if (fbStream_) fbStream_->setDelegate(nullptr);
}

bool QuibShareManager::init() {
    fbAutoLoginBtn_ = platform::make<FacebookLoginButton>();
    if (!fbAutoLoginBtn_->init()) return false;
    fbAutoLoginBtn_->setDelegate(this);
    return true;
}

ViewController* QuibShareManager::presenter() const {
    return dynamic_cast<ViewController*>(delegate_.get());
}

void QuibShareManager::recordShare(int medium) {
    QuibMetrics::defaultMetrics()->shareAction(medium, kContentApplication);
}

// ---- e-mail

void QuibShareManager::shareViaEmail() {
    // The composer class is looked up by name, so where it does not exist the share ends without
    // any notice.
    const platform::MailComposeViewController::Class* composer =
        platform::MailComposeViewController::classNamed("MFMailComposeViewController");
    if (!composer) return;
    if (!composer->canSendMail()) {
        showNotice("Sorry",
                   "Device does not have email setup.  Please setup email in order to email from this app.");
        return;
    }
    shareViaEmailHelper();
}

// The helper repeats the lookup because it can be called on its own, without the canSendMail
// check.
void QuibShareManager::shareViaEmailHelper() {
    const platform::MailComposeViewController::Class* composerClass =
        platform::MailComposeViewController::classNamed("MFMailComposeViewController");
    if (!composerClass) return;
    // Holds the manager for the length of this call, whatever the callbacks below do.
    Ref<QuibShareManager> self(this);
    Ref<platform::MailComposeViewController> composer = composerClass->make();
    composer->setMailComposeDelegate(this);
    composer->setCcRecipients({});
    composer->setBccRecipients({});
    composer->setSubject(emailSubject_ ? *emailSubject_ : configValue("share.EmailSubject"));
    const std::string configuredBody = configValue("share.EmailBody");
    // An override is used as given; only the configured body has its backslash-n pairs turned into
    // line breaks.
    composer->setMessageBody(emailBody_ ? *emailBody_ : withLineBreaks(configuredBody), false);
    // This logs the raw configured body even when an override replaced it.
    platform::log("%s", configuredBody.c_str());
    platform::log("Email test");
    Ref<QuibShareManagerDelegate> delegate = delegate_.lock();
    if (auto* push = dynamic_cast<QuibShareManagerPushEmailShareViewController*>(delegate.get()))
        push->pushEmailShareViewController(composer.get());
    else
        pushEmailShareViewController(composer.get());
}

// When presenting is impossible, the composer is dropped with only a log line, and the delegate
// hears nothing.
void QuibShareManager::pushEmailShareViewController(ViewController* controller) {
    ViewController* host = presenter();
    if (controller && canPresent(host))
        host->presentModalViewController(controller, true);
    else
        platform::log("QuibShareManager: the delegate cannot present the mail composer now");
}

void QuibShareManager::popEmailShareViewController(ViewController* controller) {
    if (controller) controller->dismissModalViewControllerAnimated(true);
}

void QuibShareManager::pushTwitterShareViewController(ViewController*) {
    platform::log(
        "Warning: delegate should implement pushTwitterShareViewController callback to present view");
}

void QuibShareManager::mailComposeController(platform::MailComposeViewController* controller,
                                             platform::MailComposeResult result, platform::Error*) {
    // Holding the manager and the composer keeps both alive while the dismissal below may release
    // their last other references.
    Ref<QuibShareManager> self(this);
    Ref<platform::MailComposeViewController> composer(controller);
    Ref<QuibShareManagerDelegate> delegate = delegate_.lock();
    switch (result) {
    // Only Sent counts as a success; Failed and Saved only show a notice, Cancel is silent, and
    // none of them reaches an error method of the delegate.
    case platform::MailComposeResult::Sent:
        showNotice("", "Your email was sent.");
        if (auto* success = dynamic_cast<QuibShareManagerEmailShareSuccess*>(delegate.get()))
            success->emailShareSuccess();
        else
            recordShare(kMediumEmail);
        break;
    case platform::MailComposeResult::Failed:
        showNotice("Error", "An error has occurred.  Please try to send the email again.");
        break;
    case platform::MailComposeResult::Saved:
        showNotice("", "Your email was saved.");
        break;
    case platform::MailComposeResult::Cancelled:
        break;
    }
    // The composer is dismissed whatever the result, Cancel included.
    if (auto* pop = dynamic_cast<QuibShareManagerPopEmailShareViewController*>(delegate.get()))
        pop->popEmailShareViewController(composer.get());
    else
        popEmailShareViewController(composer.get());
}

// ---- Twitter

void QuibShareManager::shareViaTwitter() {
    Ref<QuibShareManager> self(this);
    // The reachability check shows its own alert, so an unreachable network ends the share here
    // without another message.
    if (!QuibNetworkActivity::sharedInstance()->isNetworkReachableWithAlertMessage()) return;
    TwitterManager* twitter = TwitterManager::instance();
    if (!twitter) {
        platform::log("QuibShareManager: there is no Twitter manager to tweet through");
        return;
    }
    if (twitter->IsLoggedIn()) {
        shareViaTwitterHelper();
        return;
    }
    ViewController* host = presenter();
    // A screen is needed only when the engine wants credentials entered; otherwise the sign-in
    // proceeds without a presenter.
    const bool screenNeeded =
        QJOAuthTwitterController::credentialEntryRequiredWithTwitterEngine(twitter->twitterEngine());
    // A manual sign-in is embedded in the host's view and so needs only a host; a presented one
    // needs canPresent. For example, a host that is already showing a modal screen passes the
    // manual test and fails the presented one.
    if (screenNeeded && !(useManualTwitterLogin_ ? host != nullptr : canPresent(host))) {
        platform::log("QuibShareManager: the delegate cannot show the Twitter sign-in now");
        return;
    }
    if (useManualTwitterLogin_)
        twitter->ManualLogin(host, this);
    else
        twitter->Login(host, this);
}

void QuibShareManager::LoginComplete(TwitterUserInformation* user, bool result) {
    // A cancelled or failed sign-in ends the share: opening it again would leave the user no way out.
    if (user && result) shareViaTwitterHelper();
}

void QuibShareManager::LoginComplete(bool result) {
    TwitterManager* twitter = TwitterManager::instance();
    // Both the reported result and the manager's own signed-in state must hold.
    if (result && twitter && twitter->IsLoggedIn()) shareViaTwitterHelper();
}

void QuibShareManager::shareViaTwitterHelper() {
    Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
    alert->initWithTitle("Tweet Confirmation",
                         twitterMessage_ ? *twitterMessage_ : configValue("share.TwitterTweet"), this, "",
                         {});
    alert->setTag(kTwitterShareAlertTag);
    // Cancel is added before OK, and shareViaTwitterAlertView sends only on index 1.
    alert->addButtonWithTitle(localized("Cancel"));
    alert->addButtonWithTitle(localized("OK"));
    alert->show();
}

void QuibShareManager::shareViaTwitterAlertView(platform::AlertView* alertView, int buttonIndex) {
    Ref<QuibShareManager> self(this);
    if (buttonIndex == 1) {
        // The text the user confirmed, whatever was set since.
        if (TwitterManager* twitter = TwitterManager::instance())
            twitter->SendUpdate(alertView->message(), this);
        return;
    }
    // Any index other than 1 is a decline, reported with a null error.
    if (Ref<QuibShareManagerDelegate> delegate = delegate_.lock()) delegate->twitterShareError(nullptr);
}

void QuibShareManager::SendUpdateComplete(TwitterFeedEntry*, bool result) {
    Ref<QuibShareManager> self(this);
    Ref<QuibShareManagerDelegate> delegate = delegate_.lock();
    if (result) {
        if (auto* success = dynamic_cast<QuibShareManagerTwitterShareSuccess*>(delegate.get()))
            success->twitterShareSuccess();
        else
            recordShare(kMediumTwitter);
        return;
    }
    showNotice("Tweet Failed", "Unable to send your Tweet at this time. This may be a duplicate tweet.");
    // The failure notice comes before the delegate's error call; the entry is not used.
    if (delegate) delegate->twitterShareError(nullptr);
}

// ---- Facebook

void QuibShareManager::shareViaFacebook() {
    Ref<QuibShareManager> self(this);
    if (!QuibNetworkActivity::sharedInstance()->isNetworkReachableWithAlertMessage()) return;
    if (FacebookSessionManager::sharedInstance()->isLogin()) {
        shareViaFacebookHelper();
        return;
    }
    // When no login prompt starts, the share ends with a notice.
    if (!FacebookConnect::sharedInstance()->promptLogin()) {
        showNotice("Facebook Connect",
                   "You need to login into Facebook to share this app with your friends.");
        return;
    }
    fbAutoLoginBtn_->setDelegate(this);
    // Only the login button attached last to the session runs the work after a login: attach this one
    // again, since another button may have been attached since.
    fbAutoLoginBtn_->setSession(nullptr);
    fbAutoLoginBtn_->setSession(FBSession::session());
    // The simulated tap starts the login; a successful login continues at
    // facebookLoginButtonDidLogin.
    fbAutoLoginBtn_->touchUpInside(nullptr);
}

void QuibShareManager::facebookLoginButtonDidLogin() {
    shareViaFacebookHelper();
}

std::string QuibShareManager::defaultFacebookAttachment() {
    const std::string href = configValue("app.iTunesHref");
    const std::string media = "{" + member("type", "image") + "," +
                              member("src", configValue("app.IconUrl")) + "," + member("href", href) + "}";
    // The href is read once and used both at the top level and in the media entry. With no
    // configuration the result is
    // "name":"","href":"","description":"","media":[{"type":"image","src":"","href":""}].
    return member("name", configValue("app.iTunesName")) + "," + member("href", href) + "," +
           member("description", configValue("share.FacebookDescription")) + ",\"media\":[" + media + "]";
}

void QuibShareManager::shareViaFacebookHelper() {
    Ref<QuibShareManager> self(this);
    // An override attachment is passed on without being checked or escaped.
    std::string attachment = facebookAttachment_ ? *facebookAttachment_ : defaultFacebookAttachment();
    // On the editable path the dialog takes the user's message; neither a confirmation alert nor
    // pendingObject_ is involved.
    if (facebookAllowEdit_) {
        Ref<FacebookStreamDialog> dialog = platform::make<FacebookStreamDialog>();
        dialog->init();
        dialog->setDelegate(this);
        dialog->setUserMessagePrompt(facebookUserMessagePrompt_ ? *facebookUserMessagePrompt_
                                                                : kDefaultFacebookUserMessagePrompt);
        // The braces are added here because the attachment holds only members.
        dialog->setAttachment("{" + attachment + "}");
        // The window keeps the shown dialog until it goes.
        dialog->show();
        return;
    }
    // It waits for the alert answer; a second call before that answer replaces the earlier
    // attachment.
    pendingObject_ = std::move(attachment);
    Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
    alert->initWithTitle("Facebook Share Confirmation", configValue("share.FacebookDescription"), this,
                         "Cancel", {"OK"});
    alert->setTag(kFacebookShareAlertTag);
    alert->show();
}

void QuibShareManager::shareViaFacebookAlertView(platform::AlertView*, int buttonIndex) {
    Ref<QuibShareManager> self(this);
    // Taking the attachment clears it even on a decline, so each waiting attachment is published
    // at most once.
    OptString attachment = std::exchange(pendingObject_, std::nullopt);
    if (buttonIndex != 1) {
        if (Ref<QuibShareManagerDelegate> delegate = delegate_.lock()) delegate->facebookShareError(nullptr);
        return;
    }
    if (!attachment) {
        // An earlier confirmation already published what was waiting.
        platform::log("QuibShareManager: no Facebook attachment is waiting to be published");
        return;
    }
    // The stream client is made on the first confirmed publish and then kept for later ones.
    if (!fbStream_) {
        fbStream_ = platform::make<FacebookStream>();
        fbStream_->init();
        fbStream_->setDelegate(this);
    }
    // The outcome arrives at addStreamResults or addStreamError.
    fbStream_->addStream(std::nullopt, std::nullopt, attachment, false);
}

// The result's contents are not read; any answer counts as a success.
void QuibShareManager::addStreamResults(const platform::Value&) {
    Ref<QuibShareManager> self(this);
    Ref<QuibShareManagerDelegate> delegate = delegate_.lock();
    if (auto* success = dynamic_cast<QuibShareManagerFacebookShareSuccess*>(delegate.get()))
        success->facebookShareSuccess();
    else
        recordShare(kMediumFacebook);
}

// The error code is dropped; the delegate receives a null error.
void QuibShareManager::addStreamError(int) {
    Ref<QuibShareManager> self(this);
    if (Ref<QuibShareManagerDelegate> delegate = delegate_.lock()) delegate->facebookShareError(nullptr);
}

// ---- alerts

void QuibShareManager::alertView(platform::AlertView* alertView, int buttonIndex) {
    // Alerts with any other tag are ignored.
    switch (alertView->tag()) {
    case kFacebookShareAlertTag:
        shareViaFacebookAlertView(alertView, buttonIndex);
        break;
    case kTwitterShareAlertTag:
        shareViaTwitterAlertView(alertView, buttonIndex);
        break;
    default:
        break;
    }
}
