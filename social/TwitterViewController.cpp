/*
 * Drives the Twitter feed screen. It loads its layout or falls back to a bare table, and while
 * signed out asks the manager to sign in each time it appears, until a sign-in is cancelled or
 * fails. Answers then chain through the manager: sign-in, a friendship check for the
 * TwitterConnect screen name, a follow when not a friend, then a timeline request whose entries
 * are measured into TwitterTweetInfo rows. Cells come from a template layout whose outlets land on
 * TemplateTableViewCell_ while it loads. Retweet and sign-out go through confirmation alerts told
 * apart by tag.
 */
#include "social/TwitterViewController.h"

#include "ClassesUIKit/QuibNetworkActivity.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Text.h"
#include "social/TwitterManager.h"

using namespace platform;

namespace {

std::string localized(const char* key) {
    return Bundle::main()->localizedStringForKey(key, "", "");
}

constexpr float kMargin = 10;

} // namespace

TwitterViewController::~TwitterViewController() {
    // Unhooks the table from this controller before it goes, since the table may still be held
    // elsewhere in the view tree.
    if (TableView_) {
        TableView_->setDataSource(nullptr);
        TableView_->setDelegate(nullptr);
    }
}

// ---- layouts

bool TwitterViewController::acceptsOutlet(const std::string& name, View* view) const {
    // The table outlet is accepted from any layout; row outlets only while loadTemplate has a cell
    // in TemplateTableViewCell_, each checked for its view type. setOutlet casts without checking
    // and assumes this returned true for the same name and view.
    if (name == "TableView") return dynamic_cast<platform::TableView*>(view) != nullptr;
    // The row layout's views go to the template cell being loaded.
    if (!TemplateTableViewCell_) return false;
    if (name == "Body") return dynamic_cast<TextView*>(view) != nullptr;
    if (name == "RetweetButton") return dynamic_cast<Button*>(view) != nullptr;
    if (name == "Background") return dynamic_cast<ImageView*>(view) != nullptr;
    return false;
}

void TwitterViewController::setOutlet(const std::string& name, View* view) {
    if (name == "TableView") {
        TableView_.reset(static_cast<platform::TableView*>(view));
    } else if (name == "Body") {
        TemplateTableViewCell_->setBody(static_cast<TextView*>(view));
    } else if (name == "RetweetButton") {
        TemplateTableViewCell_->setRetweetButton(static_cast<Button*>(view));
    } else if (name == "Background") {
        TemplateTableViewCell_->setBackground(static_cast<ImageView*>(view));
    }
}

Control::Action TwitterViewController::actionNamed(const std::string& name) const {
    // Maps the action names used in the layouts to member functions; any other name yields an
    // empty action.
    if (name == "RetweetButtonOnPressed:") return SEL(TwitterViewController, RetweetButtonOnPressed);
    if (name == "LogoutButtonOnPressed:") return SEL(TwitterViewController, LogoutButtonOnPressed);
    if (name == "HomePressed:") return SEL(TwitterViewController, HomePressed);
    return {};
}

Ref<TwitterViewControllerTableTemplateItem> TwitterViewController::loadTemplate() {
    // Set before loading so the row layout's outlets land on this cell.
    TemplateTableViewCell_ = make<TwitterViewControllerTableTemplateItem>();
    TemplateTableViewCell_->initWithStyle(TableViewCellStyle::Default,
                                          TwitterViewControllerTableTemplateItem::kReuseIdentifier);
    Ref<View> root = loadLayout("TwitterViewControllerTableTemplateItem", this);
    // Taking the cell also clears the member, so outlets of any later layout are refused.
    Ref<TwitterViewControllerTableTemplateItem> cell = std::exchange(TemplateTableViewCell_, nullptr);
    // A layout lacking any of the three row views yields null: viewDidLoad then keeps its sizes
    // and tableViewCellForRowAtIndexPath hands out a plain cell.
    if (!root || !cell->Body() || !cell->RetweetButton() || !cell->Background()) {
        log("TwitterViewController: the row layout lacks its body, retweet button or background");
        return nullptr;
    }
    // The row takes the size the layout's root was drawn at.
    cell->setFrame(makeRect(0, 0, root->bounds().size.width, root->bounds().size.height));
    // A long text stays within its row; below the background the row shows the table's colour.
    cell->setClipsToBounds(true);
    Color* tint = TableView_ ? TableView_->backgroundColor() : nullptr;
    cell->setBackgroundColor(tint);
    cell->contentView()->setBackgroundColor(tint);
    cell->Body()->setBackgroundColor(Color::clearColor().get());
    // Copied first, so moving each view into the content view cannot disturb the loop over root's
    // children.
    const std::vector<Ref<View>> views = root->subviews();
    for (const Ref<View>& v : views)
        cell->contentView()->addSubview(v.get());
    return cell;
}

// ---- view life

void TwitterViewController::loadView() {
    Ref<View> root = loadLayout("TwitterViewController", this);
    if (!root || !TableView_) {
        // Without its layout the screen is still a working table.
        ViewController::loadView();
        TableView_ = makeView<platform::TableView>(view()->bounds());
        TableView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
        view()->addSubview(TableView_.get());
    } else {
        // The layout is drawn for one size; the table takes what the navigation controller gives, the
        // button bar stays at the bottom.
        for (const Ref<View>& v : root->subviews()) {
            v->setAutoresizingMask(v.get() == TableView_.get()
                                       ? ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight
                                       : ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleTopMargin);
        }
        setView(root.get());
    }
    // Both branches end with a table, so it is hooked up here once.
    TableView_->setDataSource(this);
    TableView_->setDelegate(this);
}

void TwitterViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    twitterConnect_.reset(TwitterConnect::sharedInstance());
    setTitle("Twitter");
    // The indicator stays on until a timeline answer or a failed sign-in turns it off.
    setNetworkActivity(true);
    Feed_.clear();
    BodyFont_ = Font::fontWithName("Arial-BoldMT", 14);
    // The template is loaded here only to read the body's and the retweet button's sizes; if it
    // fails, those sizes keep their earlier values.
    if (auto cell = loadTemplate()) {
        MaximumTextSize_ = cell->Body()->frame().size;
        RetweetButtonSize_ = cell->RetweetButton()->frame().size;
    }
    TwitterManager* manager = TwitterManager::instance();
    // Already signed in, for example from the stored access data: straight to the timeline,
    // skipping the friendship and follow steps.
    if (manager && manager->IsLoggedIn()) RequestFeedUpdate();
}

void TwitterViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // Appearing runs the same sign-in check as the end of a child transition.
    TransitionToChildAnimationCompleted(nullptr);
}

void TwitterViewController::TransitionToChildAnimationCompleted(Object*) {
    TwitterManager* manager = TwitterManager::instance();
    // The sign-in screen's dismissal makes this screen appear again: after a cancelled or failed sign-in
    // asking again would trap the user in it.
    if (manager && !manager->IsLoggedIn() && !signInDeclined_) manager->Login(this, this);
}

void TwitterViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    // From here on, friendship and follow answers no longer start a timeline request.
    DidViewDisappear_ = true;
}

void TwitterViewController::setNetworkActivity(bool on) {
    QuibNetworkActivity::sharedInstance()->setVisible(on);
}

// ---- the chain: sign-in, friendship, follow, feed

void TwitterViewController::LoginComplete(TwitterUserInformation*, bool result) {
    // Held for the call, since the manager may release its hold on this receiver as the sign-in
    // answer is delivered.
    Ref<TwitterViewController> keep(this);
    if (!result) {
        signInDeclined_ = true;
        // Nothing will come to wait for: the check below is dropped while signed out.
        setNetworkActivity(false);
    }
    // Asked even after a failed sign-in; the manager drops it while signed out, so no answer
    // comes. On success IsFriendResponse continues the chain.
    if (TwitterManager* manager = TwitterManager::instance())
        manager->IsFriend(TwitterConnect::sharedInstance()->screenName(), this);
}

void TwitterViewController::LoginComplete(bool result) {
    // Overload taking only a result: a signed-in success goes to the timeline, anything else
    // leaves the screen.
    TwitterManager* manager = TwitterManager::instance();
    if (result && manager && manager->IsLoggedIn()) {
        RequestFeedUpdate();
    } else if (navigationController()) {
        navigationController()->popViewControllerAnimated(true);
    }
}

void TwitterViewController::IsFriendResponse(const std::string&, bool isFriend, bool) {
    // The result flag is not read: only isFriend decides between the timeline and a follow
    // request.
    if (DidViewDisappear_) return;
    if (isFriend) {
        RequestFeedUpdate();
    } else if (TwitterManager* manager = TwitterManager::instance()) {
        manager->Follow(TwitterConnect::sharedInstance()->screenName(), this);
    }
}

void TwitterViewController::FollowResponse(TwitterUserInformation*, bool, bool) {
    // Whether following worked or not, the timeline is requested unless the screen has gone.
    if (!DidViewDisappear_) RequestFeedUpdate();
}

void TwitterViewController::RequestFeedUpdate() {
    TwitterManager* manager = TwitterManager::instance();
    if (!manager || !manager->IsLoggedIn()) return;
    setNetworkActivity(true);
    // Since 0, page 0, kFeedCount entries for the TwitterConnect screen name. The manager keeps
    // one open timeline per screen name, so a repeat call replaces the earlier one, which then
    // never answers.
    manager->GetFeed(TwitterConnect::sharedInstance()->screenName(), 0, 0, kFeedCount, this);
}

bool TwitterViewController::NetworkActivityTimerElapsed(Object*) {
    TwitterManager* manager = TwitterManager::instance();
    // True while the manager has any open request; false when there is no manager.
    return manager && manager->AreThereActiveRequests();
}

void TwitterViewController::ReceivedFeedEntry(const TwitterFeedEntries& entries, bool result) {
    if (!result) {
        // The rows stay; the indicator must not spin for good.
        setNetworkActivity(false);
        return;
    }
    // On success every row is replaced, so old and new entries never mix.
    Feed_.clear();
    for (const auto& entry : entries) {
        // Each text is measured in the body font, word-wrapped within the template body's size;
        // that height fixes the row's height.
        const Size measured =
            sizeWithFont(entry->Text(), BodyFont_.get(), MaximumTextSize_, LineBreakModeWordWrap);
        auto info = make<TwitterTweetInfo>();
        info->initWithTwitterFeedEntry(entry.get(), measured.height);
        Feed_.push_back(info);
    }
    if (TableView_) TableView_->reloadData();
    setNetworkActivity(false);
}

// ---- rows

int TwitterViewController::tableViewNumberOfRowsInSection(platform::TableView*, int) {
    return static_cast<int>(Feed_.size());
}

float TwitterViewController::tableViewHeightForRowAtIndexPath(platform::TableView*, IndexPath indexPath) {
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(Feed_.size())) return 0;
    // Example: text 34 points and a 30-point button give 34 + 10 + 30 + 10 = 84. Rows outside
    // Feed_ get 0.
    return Feed_[indexPath.row]->TextHeight() + kMargin + RetweetButtonSize_.height + kMargin;
}

Ref<TableViewCell> TwitterViewController::tableViewCellForRowAtIndexPath(platform::TableView* tableView,
                                                                         IndexPath indexPath) {
    Ref<TwitterViewControllerTableTemplateItem> cell;
    if (Ref<TableViewCell> reused = tableView->dequeueReusableCellWithIdentifier(
            TwitterViewControllerTableTemplateItem::kReuseIdentifier))
        cell.reset(dynamic_cast<TwitterViewControllerTableTemplateItem*>(reused.get()));
    if (!cell) {
        cell = loadTemplate();
        // Without its row layout the table still gets a cell, an empty one.
        if (!cell) return make<TableViewCell>();
        // Only new cells need the font; reused ones keep it.
        cell->Body()->setFont(BodyFont_.get());
    }
    const TwitterTweetInfo* info = Feed_[indexPath.row].get();
    const float textHeight = info->TextHeight();
    cell->Body()->setText(info->FeedEntry()->Text());
    Button* button = cell->RetweetButton();
    const float buttonHeight = button->frame().size.height;
    // With text 34 and a 30-point button the centre lands at 34 + 10 + 15 = 59, so the button
    // spans 44 to 74.
    button->setCenter(makePoint(button->center().x, textHeight + kMargin + buttonHeight / 2));
    // The background ends under the button at 74; the last 10 points of the 84-point row show the
    // cell's colour.
    cell->Background()->setFrame(
        makeRect(0, 0, cell->bounds().size.width, textHeight + kMargin + buttonHeight));
    return cell;
}

// ---- retweet and sign-out

std::string TwitterViewController::retweetText(const TwitterFeedEntry* entry) {
    // Built in UTF-16 because the limit counts UTF-16 units; a text within kMaximumTweetLength
    // passes whole.
    const std::u16string text = utf16FromUtf8("RT @" + entry->ScreenName() + ": " + entry->Text());
    std::size_t length = std::min(text.size(), kMaximumTweetLength);
    // Never half a surrogate pair.
    if (length < text.size() && length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
        --length;
    return utf8FromUtf16(std::u16string_view(text).substr(0, length));
}

void TwitterViewController::RetweetButtonOnPressed(Object* sender) {
    // Walks up from the pressed button to its cell, then asks the table for that cell's row.
    View* v = dynamic_cast<View*>(sender);
    while (v && !dynamic_cast<TableViewCell*>(v))
        v = v->superview();
    auto* cell = static_cast<TableViewCell*>(v);
    if (!cell || !TableView_) return;
    const std::optional<IndexPath> indexPath = TableView_->indexPathForCell(cell);
    // The row is checked against Feed_, which a timeline answer may have replaced since the cell
    // was drawn.
    if (!indexPath || indexPath->row >= static_cast<int>(Feed_.size())) return;
    auto alert = make<AlertView>();
    // The alert's message is the exact text alertView later sends as the status.
    alert->initWithTitle("ReTweet Confirmation", retweetText(Feed_[indexPath->row]->FeedEntry()), this,
                         localized("Cancel"), {localized("OK")});
    alert->setTag(kRetweetAlertTag);
    alert->show();
}

void TwitterViewController::LogoutButtonOnPressed(Object*) {
    TwitterManager* manager = TwitterManager::instance();
    // With no signed-in user there is nothing to sign out: the screen just closes.
    if (!manager || !manager->UserInfo()) {
        if (navigationController()) navigationController()->popViewControllerAnimated(true);
        return;
    }
    auto alert = make<AlertView>();
    alert->initWithTitle("Logout Confirmation",
                         format("Are you sure you wish to log %s out of twitter?",
                                manager->UserInfo()->ScreenName().value_or("").c_str()),
                         this, localized("Cancel"), {localized("OK")});
    alert->setTag(kLogoutAlertTag);
    alert->show();
}

void TwitterViewController::alertView(AlertView* alertView, int buttonIndex) {
    // Held because Logout drops the manager's held receivers and popping may release this screen
    // while the method still runs.
    Ref<TwitterViewController> keep(this);
    TwitterManager* manager = TwitterManager::instance();
    // Index 0 is Cancel; 1 is OK, the only button that acts.
    if (buttonIndex != 1 || !manager) return;
    if (alertView->tag() == kRetweetAlertTag) {
        // The alert's message is sent as the status; SendUpdateComplete reports the outcome.
        manager->SendUpdate(alertView->message(), this);
    } else if (alertView->tag() == kLogoutAlertTag) {
        manager->Logout();
        if (navigationController()) navigationController()->popViewControllerAnimated(true);
    }
}

void TwitterViewController::SendUpdateComplete(TwitterFeedEntry*, bool result) {
    // Success is silent; a failure shows an alert with no delegate, so dismissing it starts
    // nothing here.
    if (result) return;
    auto alert = make<AlertView>();
    alert->initWithTitle("ReTweet Failed", "We are unable to send your ReTweet at this time.", nullptr,
                         localized("OK"), {});
    alert->show();
}
