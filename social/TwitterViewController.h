// The Twitter feed screen: the 25 latest statuses of the account named by TwitterConnect, one row each with
// a retweet button, and a sign-out button. Shown inside a navigation controller; on appearing it signs the
// user in through the Twitter manager when needed, makes sure the user follows the account (following it
// otherwise) and then asks for the feed; a sign-in cancelled or failed is not asked for again by this
// screen. The network-activity indicator is on while it waits.
//
// Layouts: "TwitterViewController" (a table view for the outlet "TableView", buttons sending
// "LogoutButtonOnPressed:" and "HomePressed:") and "TwitterViewControllerTableTemplateItem" (the row: views
// for "Body", "RetweetButton" and "Background", the button sending "RetweetButtonOnPressed:"), loaded with
// the controller as owner. Alerts: 9001 retweet confirmation, 9002 sign-out confirmation. Main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "social/TwitterConnect.h"
#include "social/TwitterManagerDelegates.h"
#include "social/TwitterTweetInfo.h"
#include "social/TwitterViewControllerTableTemplateItem.h"

class TwitterViewController : public platform::ViewController,
                              public platform::LayoutOwner,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate,
                              public platform::AlertViewDelegate,
                              public TwitterLoginDelegate,
                              public TwitterIsFriendDelegate,
                              public TwitterFollowDelegate,
                              public TwitterFeedsDelegate,
                              public TwitterSendUpdateDelegate {
public:
    static constexpr int kRetweetAlertTag = 9001;
    static constexpr int kLogoutAlertTag = 9002;
    static constexpr std::size_t kMaximumTweetLength = 140; // UTF-16 units
    static constexpr int kFeedCount = 25;

    TwitterViewController() = default;
    ~TwitterViewController() override;

    platform::TableView* TableView() const { return TableView_.get(); }
    const std::vector<platform::Ref<TwitterTweetInfo>>& Feed() const { return Feed_; }
    platform::Size MaximumTextSize() const { return MaximumTextSize_; }
    platform::Size RetweetButtonSize() const { return RetweetButtonSize_; }
    bool DidViewDisappear() const { return DidViewDisappear_; }
    platform::Font* BodyFont() const { return BodyFont_.get(); }

    // ---- view life
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void TransitionToChildAnimationCompleted(platform::Object* sender);

    // ---- actions
    void RetweetButtonOnPressed(platform::Object* sender);
    void LogoutButtonOnPressed(platform::Object* sender);
    void HomePressed(platform::Object*) {}
    void RequestFeedUpdate();
    // Whether the Twitter manager has requests open.
    bool NetworkActivityTimerElapsed(platform::Object* sender);
    // Asks for the feed after a sign-in that succeeded, else leaves the screen.
    void LoginComplete(bool result);
    // "RT @<screen name>: <text>", cut to 140 UTF-16 units without splitting a character.
    static std::string retweetText(const TwitterFeedEntry* entry);

    // ---- Twitter manager
    void LoginComplete(TwitterUserInformation* user, bool result) override;
    void IsFriendResponse(const std::string& screenName, bool isFriend, bool result) override;
    void FollowResponse(TwitterUserInformation* user, bool isFollowing, bool result) override;
    void ReceivedFeedEntry(const TwitterFeedEntries& entries, bool result) override;
    void SendUpdateComplete(TwitterFeedEntry* entry, bool result) override;

    // ---- table
    int numberOfSectionsInTableView(platform::TableView*) override { return 1; }
    int tableViewNumberOfRowsInSection(platform::TableView*, int section) override;
    platform::Ref<platform::TableViewCell>
    tableViewCellForRowAtIndexPath(platform::TableView* tableView, platform::IndexPath indexPath) override;
    float tableViewHeightForRowAtIndexPath(platform::TableView* tableView,
                                           platform::IndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(platform::TableView*, platform::IndexPath) override {}

    // ---- alerts
    void alertView(platform::AlertView* alertView, int buttonIndex) override;

    // ---- layouts
    bool acceptsOutlet(const std::string& name, platform::View* view) const override;
    void setOutlet(const std::string& name, platform::View* view) override;
    platform::Object* actionTarget() override { return this; }
    platform::Control::Action actionNamed(const std::string& name) const override;

private:
    // Loads the row layout into a new template cell; null (logged) when the layout is refused.
    platform::Ref<TwitterViewControllerTableTemplateItem> loadTemplate();
    void setNetworkActivity(bool on);

    platform::Ref<platform::TableView> TableView_;
    platform::Ref<TwitterViewControllerTableTemplateItem> TemplateTableViewCell_;
    std::vector<platform::Ref<TwitterTweetInfo>> Feed_;
    platform::Size MaximumTextSize_{}, RetweetButtonSize_{};
    bool DidViewDisappear_ = false;
    bool signInDeclined_ = false;
    platform::Ref<platform::Font> BodyFont_;
    platform::Ref<TwitterConnect> twitterConnect_;
};
