// The one way the rest of the system shares: an e-mail through the mail composer, a story on the user's
// Facebook wall (the editable feed page, or a confirmation and a direct publish), or a confirmed Twitter
// status update. Texts come from the caller's overrides or the server configuration ("share.EmailSubject",
// "share.EmailBody", "share.TwitterTweet", "share.FacebookDescription", "app.iTunesName", "app.iTunesHref",
// "app.IconUrl"); what is set stays in force for later shares until replaced.
//
// Outcomes go to the delegate. A success the delegate does not listen for (it lacks the matching one-
// operation interface below) is recorded as a share action in the metrics client instead (medium 1
// Facebook, 2 Twitter, 3 e-mail; content 3, the application). Errors the delegate lacks are dropped.
// A share ends silently when the network is down (the network alert is the only sign), when a Twitter
// sign-in is cancelled or fails, and when a Facebook login started by a share does not complete; a sign-in
// screen or login dialog that cannot reach its service has shown the player why before that.
//
// Alerts: 9000 Facebook share confirmation, 9001 tweet confirmation.
//
// Ownership: the delegate is a zeroing weak reference; it is also the view controller the mail composer
// and the modal Twitter sign-in are shown on. The hidden login button and the stream client are owned.
// Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/net/Error.h"
#include "platform/services/MailComposeViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"
#include "social/FacebookLoginButton.h"
#include "social/FacebookStream.h"
#include "social/FacebookStreamDelegate.h"
#include "social/TwitterManagerDelegates.h"

// What the manager tells its delegate. The errors are optional and always carry null. The implementer
// derives from platform::Object.
class QuibShareManagerDelegate {
public:
    virtual ~QuibShareManagerDelegate() = default;
    // The tweet confirmation was declined, or the update failed.
    virtual void twitterShareError(platform::Object* error) { (void)error; }
    // The Facebook confirmation was declined, or the publish failed.
    virtual void facebookShareError(platform::Object* error) { (void)error; }
    // Never called by the manager.
    virtual void pushTwitterShareViewController(platform::ViewController* controller) { (void)controller; }
};

// Operations whose absence changes what the manager does: a delegate implements each as its own interface.
// Presents the mail composer; without it the manager presents it on the delegate when the delegate is a
// view controller, and otherwise nothing is shown.
class QuibShareManagerPushEmailShareViewController {
public:
    virtual ~QuibShareManagerPushEmailShareViewController() = default;
    virtual void pushEmailShareViewController(platform::ViewController* controller) = 0;
};

// Dismisses the finished mail composer; without it the manager dismisses it.
class QuibShareManagerPopEmailShareViewController {
public:
    virtual ~QuibShareManagerPopEmailShareViewController() = default;
    virtual void popEmailShareViewController(platform::ViewController* controller) = 0;
};

// Each success; without it the manager records the share action.
class QuibShareManagerEmailShareSuccess {
public:
    virtual ~QuibShareManagerEmailShareSuccess() = default;
    virtual void emailShareSuccess() = 0;
};

class QuibShareManagerTwitterShareSuccess {
public:
    virtual ~QuibShareManagerTwitterShareSuccess() = default;
    virtual void twitterShareSuccess() = 0;
};

class QuibShareManagerFacebookShareSuccess {
public:
    virtual ~QuibShareManagerFacebookShareSuccess() = default;
    virtual void facebookShareSuccess() = 0;
};

class QuibShareManager : public platform::Object,
                         public platform::MailComposeViewControllerDelegate,
                         public FacebookLoginButtonDelegate,
                         public FacebookStreamDelegate,
                         public TwitterLoginDelegate,
                         public TwitterSendUpdateDelegate,
                         public platform::AlertViewDelegate {
public:
    using OptString = std::optional<std::string>;

    static constexpr int kFacebookShareAlertTag = 9000;
    static constexpr int kTwitterShareAlertTag = 9001;
    static constexpr const char* kDefaultFacebookUserMessagePrompt = "Share this app with your friends.";
    // Metrics share action.
    static constexpr int kMediumFacebook = 1, kMediumTwitter = 2, kMediumEmail = 3;
    static constexpr int kContentApplication = 3;

    // The process-wide manager, made with `init` on first use (after the Facebook connector, so that the
    // hidden login button finds the layer's session).
    static QuibShareManager* sharedInstance();
    // Tests: drops the instance.
    static void purgeSharedInstance();

    QuibShareManager();
    ~QuibShareManager() override;
    // Makes the hidden login button, with the manager as its delegate.
    bool init();

    QuibShareManagerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(QuibShareManagerDelegate* delegate) { delegate_ = delegate; }
    // None: the configured text ("share.EmailSubject").
    const OptString& emailSubject() const { return emailSubject_; }
    void setEmailSubject(const OptString& subject) { emailSubject_ = subject; }
    // None: the configured text ("share.EmailBody", each backslash-n a line break); an override is used as
    // given.
    const OptString& emailBody() const { return emailBody_; }
    void setEmailBody(const OptString& body) { emailBody_ = body; }
    // None: kDefaultFacebookUserMessagePrompt.
    const OptString& facebookUserMessagePrompt() const { return facebookUserMessagePrompt_; }
    void setFacebookUserMessagePrompt(const OptString& prompt) { facebookUserMessagePrompt_ = prompt; }
    // The members of a JSON object without its braces; none: built from the configuration.
    const OptString& facebookAttachment() const { return facebookAttachment_; }
    void setFacebookAttachment(const OptString& attachment) { facebookAttachment_ = attachment; }
    bool facebookAllowEdit() const { return facebookAllowEdit_; }
    void setFacebookAllowEdit(bool allowEdit) { facebookAllowEdit_ = allowEdit; }
    // None: the configured text ("share.TwitterTweet").
    const OptString& twitterMessage() const { return twitterMessage_; }
    void setTwitterMessage(const OptString& message) { twitterMessage_ = message; }
    // YES: the Twitter sign-in is embedded in the delegate's view instead of presented.
    bool useManualTwitterLogin() const { return useManualTwitterLogin_; }
    void setUseManualTwitterLogin(bool manual) { useManualTwitterLogin_ = manual; }

    // The attachment text a confirmation is waiting to publish.
    const OptString& pendingObject() const { return pendingObject_; }
    FacebookLoginButton* fbAutoLoginBtn() const { return fbAutoLoginBtn_.get(); }
    // Null until the first confirmed publish.
    FacebookStream* fbStream() const { return fbStream_.get(); }
    platform::ViewController* twitterLoginViewController() const { return twitterLoginViewController_.get(); }

    // ---- the three shares; each returns at once, outcomes arrive later
    void shareViaEmail();
    void shareViaFacebook();
    void shareViaTwitter();

    // ---- steps, callable on their own
    void shareViaEmailHelper();
    void shareViaFacebookHelper();
    void shareViaTwitterHelper();
    // Presents `controller` modally, animated, on the delegate when it is a view controller.
    void pushEmailShareViewController(platform::ViewController* controller);
    void popEmailShareViewController(platform::ViewController* controller);
    // Only logs: presenting a Twitter screen is the delegate's business.
    void pushTwitterShareViewController(platform::ViewController* controller);
    // The attachment members built from the configuration: name, href, description and media in that
    // order, every value escaped as a JSON string.
    static std::string defaultFacebookAttachment();

    // ---- alert answers (dispatched on the tag)
    void alertView(platform::AlertView* alertView, int buttonIndex) override;
    void shareViaFacebookAlertView(platform::AlertView* alertView, int buttonIndex);
    void shareViaTwitterAlertView(platform::AlertView* alertView, int buttonIndex);

    // ---- callbacks
    void mailComposeController(platform::MailComposeViewController* controller,
                               platform::MailComposeResult result, platform::Error* error) override;
    void facebookLoginButtonDidLogin() override;
    void addStreamResults(const platform::Value& result) override;
    void addStreamError(int code) override;
    void LoginComplete(TwitterUserInformation* user, bool result) override;
    // Signed in by other means: goes on to the tweet confirmation when the Twitter manager agrees.
    void LoginComplete(bool result);
    void SendUpdateComplete(TwitterFeedEntry* entry, bool result) override;

private:
    // The delegate as the view controller to show screens on, or null.
    platform::ViewController* presenter() const;
    void recordShare(int medium);

    platform::Weak<QuibShareManagerDelegate> delegate_;
    OptString pendingObject_;
    OptString emailSubject_;
    OptString emailBody_;
    platform::Ref<FacebookLoginButton> fbAutoLoginBtn_;
    OptString facebookUserMessagePrompt_;
    OptString facebookAttachment_;
    platform::Ref<FacebookStream> fbStream_;
    bool facebookAllowEdit_ = false;
    OptString twitterMessage_;
    platform::Ref<platform::ViewController> twitterLoginViewController_;
    bool useManualTwitterLogin_ = false;
};
