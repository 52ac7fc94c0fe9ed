// The table controller's answers to its table: selection opens a linked row's URL through the navigator
// and loads the next page from a more-button row, plain tables get the style sheet's section headers
// (made once per title), and the main request queue is suspended while the table moves, so that images
// load only while it rests. Main thread only; the controller is not held (it holds the delegate).
#pragma once

#include <map>
#include <string>

#include "platform/ui/TableView.h"
#include "uitoolkit/ui/TTTableView.h"

class TTTableViewController;

class TTTableViewDelegate : public platform::Object,
                            public platform::TableViewDelegate,
                            public TTTableViewTouchDelegate {
public:
    static constexpr float kGroupedHeaderHeight = 35;     // points, a grouped section with a title
    static constexpr float kGroupedEmptyHeaderHeight = 1; // points, one without

    explicit TTTableViewDelegate(TTTableViewController* controller = nullptr);
    bool initWithController(TTTableViewController* controller);
    TTTableViewController* controller() const { return controller_; }

    void tableViewDidSelectRowAtIndexPath(platform::TableView* tableView,
                                          platform::IndexPath indexPath) override;
    void tableViewAccessoryButtonTappedForRowWithIndexPath(platform::TableView* tableView,
                                                           platform::IndexPath indexPath) override;
    platform::Ref<platform::View> tableViewViewForHeaderInSection(platform::TableView* tableView,
                                                                  int section) override;

    void scrollViewWillBeginDragging(platform::ScrollView* scrollView) override;
    void scrollViewDidScroll(platform::ScrollView* scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView* scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView* scrollView) override;
    bool scrollViewShouldScrollToTop(platform::ScrollView* scrollView) override;
    void scrollViewDidScrollToTop(platform::ScrollView* scrollView) override;

    void tableViewTouchesBegan(TTTableView* tableView, const platform::TouchSet& touches,
                               platform::Event* event) override;
    void tableViewTouchesEnded(TTTableView* tableView, const platform::TouchSet& touches,
                               platform::Event* event) override;

private:
    TTTableViewController* controller_ = nullptr;
    std::map<std::string, platform::Ref<platform::View>> headers_;
};

// Rows as high as their cell classes make them.
class TTTableViewVarHeightDelegate : public TTTableViewDelegate {
public:
    using TTTableViewDelegate::TTTableViewDelegate;
    float tableViewHeightForRowAtIndexPath(platform::TableView* tableView,
                                           platform::IndexPath indexPath) override;
};

// Grouped tables: a titled section's header is kGroupedHeaderHeight high, any other
// kGroupedEmptyHeaderHeight.
class TTTableViewGroupedVarHeightDelegate : public TTTableViewVarHeightDelegate {
public:
    using TTTableViewVarHeightDelegate::TTTableViewVarHeightDelegate;
    std::optional<float> tableViewHeightForHeaderInSection(platform::TableView* tableView,
                                                           int section) override;
};

class TTTableViewPlainDelegate : public TTTableViewDelegate {
public:
    using TTTableViewDelegate::TTTableViewDelegate;
};

class TTTableViewPlainVarHeightDelegate : public TTTableViewVarHeightDelegate {
public:
    using TTTableViewVarHeightDelegate::TTTableViewVarHeightDelegate;
};
