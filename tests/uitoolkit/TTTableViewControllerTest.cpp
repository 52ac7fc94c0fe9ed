/*
 * Tests TTTableViewController together with TTTableView, TTTableViewDelegate and
 * TTTableViewGroupedVarHeightDelegate. Model and Source are fakes. The test sets the model's
 * loaded and loading flags and reads back the loads it recorded; it fills Source's rows, section
 * titles and empty title, and sets the one index path Source gives for every insert, update or
 * remove. `appearing` attaches the model to the source, sizes the controller's view to 320x460,
 * sets the data source and calls viewWillAppear; the empty, loading and row-update behaviour
 * tested here follows that call. TearDown clears the style sheet, purges the main request queue
 * and runs the controllers' garbage collection, so no state carries between tests.
 */
#include "uitoolkit/ui/TTTableViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/Renderer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/style/TTStyledLinkNode.h"
#include "uitoolkit/ui/TTActivityLabel.h"
#include "uitoolkit/ui/TTErrorView.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTTableHeaderView.h"
#include "uitoolkit/ui/TTTableSubtitleItem.h"
#include "uitoolkit/ui/TTTableTextItem.h"
#include "uitoolkit/ui/TTTableView.h"
#include "uitoolkit/ui/TTTableViewDelegate.h"

namespace tt_table_view_controller_test {

using namespace platform;

// A model whose condition the test sets; loads are recorded, not run.
struct Model : TTModel {
    bool isLoaded() const override { return loaded; }
    bool isLoading() const override { return loading; }
    // A call is recorded as the cache policy followed by " more" when more is asked for: load(7,
    // true) becomes "7 more".
    void load(int cachePolicy, bool more) override {
        loads.push_back(std::to_string(cachePolicy) + (more ? " more" : ""));
    }
    // A model starts loaded and idle, so a controller over it shows its rows.
    bool loaded = true, loading = false;
    std::vector<std::string> loads;
};

// Sections of rows (each row a Value), titled when `titles` is given; answers the model's changes with
// `answer` when `answers` is set.
class Source : public TTTableViewDataSource,
               public TTTableViewDataSourceWillInsertObject,
               public TTTableViewDataSourceWillUpdateObject,
               public TTTableViewDataSourceWillRemoveObject {
public:
    // The section count is the size of `rows`, so `{}` gives no sections and `{{}}` gives one
    // empty section.
    int numberOfSectionsInTableView(TableView*) override { return static_cast<int>(rows.size()); }
    int tableViewNumberOfRowsInSection(TableView*, int section) override {
        return static_cast<int>(rows[section].size());
    }
    Value tableViewObjectForRowAtIndexPath(TableView*, IndexPath p) override {
        return rows[p.section][p.row];
    }
    // A title is given only for sections that `titles` covers; later sections have no header
    // title.
    std::optional<std::string> tableViewTitleForHeaderInSection(TableView*, int section) override {
        if (section < static_cast<int>(titles.size())) return titles[section];
        return std::nullopt;
    }
    std::string titleForEmpty() override { return emptyTitle; }
    // All three questions return the same `answer`, whatever the object and path. A section is
    // given as row -1, and nullopt means the source has no path to give.
    std::optional<IndexPath> tableViewWillInsertObject(TableView*, const Value&, IndexPath) override {
        return answer;
    }
    std::optional<IndexPath> tableViewWillUpdateObject(TableView*, const Value&, IndexPath) override {
        return answer;
    }
    std::optional<IndexPath> tableViewWillRemoveObject(TableView*, const Value&, IndexPath) override {
        return answer;
    }

    std::vector<std::vector<Value>> rows;
    std::vector<std::string> titles;
    std::string emptyTitle;
    std::optional<IndexPath> answer;
};

// Answers nothing about the model's changes.
class PlainSource : public TTTableViewDataSource {
public:
    // PlainSource does not override the section count or any of the will-questions; it has two
    // rows, each the string "row".
    int tableViewNumberOfRowsInSection(TableView*, int) override { return 2; }
    Value tableViewObjectForRowAtIndexPath(TableView*, IndexPath) override { return "row"; }
};

// A sheet with a header tint, which makes the controller supply its own TTTableHeaderView for
// plain-style section titles.
struct TintSheet : TTDefaultStyleSheet {
    Ref<Color> tableHeaderTintColor() override { return Color::colorWithRed(0.2f, 0.3f, 0.5f, 1); }
};

class TTTableViewControllerTest : public test::UITest {
protected:
    void TearDown() override {
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        TTURLRequestQueue::purgeMainQueue();
        TTViewController::doGarbageCollection();
        test::UITest::TearDown();
    }
    // A controller showing `source` (over `model` when given), its view appearing.
    Ref<TTTableViewController> appearing(TTTableViewDataSource* source, TTModel* model = nullptr) {
        // The model is attached to the source before the controller gets the source, the same
        // order the hidden controller uses later on.
        if (model) source->setModel(model);
        Ref<TTTableViewController> controller = make<TTTableViewController>();
        controller->view()->setFrame(makeRect(0, 0, 320, 460));
        controller->setDataSource(source);
        controller->viewWillAppear(false);
        return controller;
    }
    static Ref<Source> sourceWithRows(std::vector<std::vector<Value>> rows) {
        Ref<Source> source = make<Source>();
        source->rows = std::move(rows);
        return source;
    }
};

TEST_F(TTTableViewControllerTest, CanShowModelNeedsARowInALoneSection) {
    struct Case {
        std::vector<std::vector<Value>> rows;
        bool showable;
    };
    // No sections cannot be shown, and neither can one empty section. One section with a row can
    // be shown, and so can two sections even when both are empty.
    for (const Case& c : std::vector<Case>{
             {{}, false}, {{{}}, false}, {{{"a"}}, true}, {{{}, {}}, true}, {{{"a"}, {}}, true}}) {
        Ref<Source> source = sourceWithRows(c.rows);
        auto controller = make<TTTableViewController>();
        controller->setDataSource(source.get());
        EXPECT_EQ(controller->canShowModel(), c.showable) << c.rows.size() << " sections";
    }
    auto controller = make<TTTableViewController>();
    controller->setDataSource(make<PlainSource>().get());
    // PlainSource has two rows in the one section it is taken to have.
    EXPECT_TRUE(controller->canShowModel()) << "a source without a section count has one section";
}

TEST_F(TTTableViewControllerTest, AnEmptySectionShowsTheEmptyStateOverTheTable) {
    Ref<Source> source = sourceWithRows({{}});
    source->emptyTitle = "Nothing here";
    auto controller = appearing(source.get());
    // One empty section with an empty title makes the controller show a TTErrorView carrying that
    // title.
    Ref<TTErrorView> empty(dynamic_cast<TTErrorView*>(controller->emptyView()));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->title(), "Nothing here");
    ASSERT_NE(controller->tableOverlayView(), nullptr);
    // The empty view sits in the overlay view, the overlay sits in the controller's view, and the
    // table is cut off from its data source while the empty state shows.
    EXPECT_EQ(empty->superview(), controller->tableOverlayView());
    EXPECT_EQ(controller->tableOverlayView()->superview(), controller->view());
    EXPECT_EQ(controller->tableView()->dataSource(), nullptr);

    // Without texts or image the old state view goes and the table stays without data.
    source->emptyTitle.clear();
    // With no title, subtitle or image left, showEmpty(true) puts up no view: it removes the old
    // one and the overlay, and the table stays without a data source.
    controller->showEmpty(true);
    EXPECT_EQ(controller->emptyView(), nullptr);
    EXPECT_EQ(empty->superview(), nullptr);
    EXPECT_EQ(controller->tableOverlayView(), nullptr) << "the empty container goes";
    EXPECT_EQ(controller->tableView()->dataSource(), nullptr);
}

TEST_F(TTTableViewControllerTest, LoadingShowsAWhiteBoxActivityLabel) {
    auto model = make<Model>();
    // Not loaded and still loading is the state that brings up the loading view.
    model->loaded = false;
    model->loading = true;
    Ref<Source> source = sourceWithRows({{}});
    auto controller = appearing(source.get(), model.get());
    Ref<TTActivityLabel> label(dynamic_cast<TTActivityLabel*>(controller->loadingView()));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Loading...");
    EXPECT_EQ(label->style(), TTActivityLabelStyleWhiteBox);

    model->loading = false;
    model->loaded = true;
    source->rows = {{"a"}};
    // Once the model has finished and the source has a row, the label is removed and the table is
    // given the source back, showing the one row.
    controller->modelDidFinishLoad(model.get());
    EXPECT_EQ(controller->loadingView(), nullptr);
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_EQ(controller->tableView()->dataSource(), source.get());
    EXPECT_EQ(controller->tableView()->numberOfRowsInSection(0), 1);
}

// Each case makes one model change, gives Source an answer, and expects at most one table update.
// Inserts and updates animate from the top and deletes to the left; a path with row -1 becomes a
// whole-section operation.
TEST_F(TTTableViewControllerTest, ModelChangesBecomeRowOperations) {
    using Kind = TableViewUpdate::Kind;
    struct Case {
        const char* name;
        int change; // 0 insert, 1 update, 2 delete
        std::optional<IndexPath> answer;
        std::optional<Kind> kind;
        TableViewRowAnimation animation;
    };
    const std::vector<Case> cases = {
        {"insert row", 0, IndexPath{0, 1}, Kind::InsertRows, TableViewRowAnimation::Top},
        {"update row", 1, IndexPath{0, 0}, Kind::ReloadRows, TableViewRowAnimation::Top},
        {"delete row", 2, IndexPath{0, 0}, Kind::DeleteRows, TableViewRowAnimation::Left},
        {"insert section", 0, IndexPath{1, -1}, Kind::InsertSections, TableViewRowAnimation::Top},
        {"update section", 1, IndexPath{0, -1}, Kind::ReloadSections, TableViewRowAnimation::Top},
        {"delete section", 2, IndexPath{0, -1}, Kind::DeleteSections, TableViewRowAnimation::Left},
        {"none reloads", 1, std::nullopt, std::nullopt, {}},
        {"bad path reloads", 2, IndexPath{4, 0}, std::nullopt, {}},
    };
    // A fresh source, model and controller are made for each case, so each update list starts
    // empty.
    for (const Case& c : cases) {
        Ref<Source> source = sourceWithRows({{"a", "b"}});
        auto model = make<Model>();
        auto controller = appearing(source.get(), model.get());
        source->answer = c.answer;
        auto item = TTTableTextItem::itemWithText("c");
        auto* table = controller->tableView();
        if (c.change == 0) {
            // The row is added before the insert is reported, so after the insertion the table's
            // count matches the source.
            source->rows[0].push_back("c");
            controller->modelDidInsertObject(model.get(), item.get(), IndexPath{0, 2});
        } else if (c.change == 1) {
            controller->modelDidUpdateObject(model.get(), item.get(), IndexPath{0, 0});
        } else {
            controller->modelDidDeleteObject(model.get(), item.get(), IndexPath{0, 0});
        }
        // When the source answers nullopt, or a path into section 4 of a one-section source, no
        // row operation is recorded; the case names call this a reload.
        if (!c.kind) {
            EXPECT_TRUE(table->updates().empty()) << c.name;
            continue;
        }
        ASSERT_EQ(table->updates().size(), 1u) << c.name;
        EXPECT_EQ(table->updates()[0].kind, *c.kind) << c.name;
        EXPECT_EQ(table->updates()[0].animation, c.animation) << c.name;
    }
}

TEST_F(TTTableViewControllerTest, ChangesWithoutAnAnswerOrOffScreenDoNoRowOperations) {
    auto model = make<Model>();
    auto plain = make<PlainSource>();
    auto controller = appearing(plain.get(), model.get());
    // PlainSource cannot answer the will-insert question, so the insert leads to no row operation.
    controller->modelDidInsertObject(model.get(), nullptr, IndexPath{0, 0});
    EXPECT_TRUE(controller->tableView()->updates().empty());

    Ref<Source> source = sourceWithRows({{"a"}});
    source->answer = IndexPath{0, 0};
    auto hidden = make<TTTableViewController>();
    source->setModel(model.get());
    hidden->setDataSource(source.get());
    // This controller never had viewWillAppear, so even with a valid answer the update leads to no
    // row operation.
    hidden->modelDidUpdateObject(model.get(), nullptr, IndexPath{0, 0});
    EXPECT_TRUE(hidden->tableView()->updates().empty()) << "not appearing: the controller refreshes";
}

TEST_F(TTTableViewControllerTest, SelectingAMoreButtonLoadsTheControllersModelWithMore) {
    auto model = make<Model>();
    auto more = TTTableMoreButton::itemWithText("More", "20 of 40");
    auto button = TTTableButton::itemWithText("Button");
    Ref<Source> source = sourceWithRows({{button, more}});
    auto controller = appearing(source.get(), model.get());
    TableView* table = controller->tableView();
    table->layoutIfNeeded();

    // Selecting the more-button row through the delegate marks the item as loading and asks the
    // controller's model for a further load. The recorded cache policy is 7, with " more", and the
    // row is deselected.
    table->selectRowAtIndexPath(IndexPath{0, 1});
    table->delegate()->tableViewDidSelectRowAtIndexPath(table, IndexPath{0, 1});
    EXPECT_TRUE(more->isLoading());
    EXPECT_EQ(model->loads, (std::vector<std::string>{"7 more"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

    table->selectRowAtIndexPath(IndexPath{0, 0});
    // A plain button row is deselected after its selection as well.
    table->delegate()->tableViewDidSelectRowAtIndexPath(table, IndexPath{0, 0});
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt) << "a button row is deselected";
}

TEST_F(TTTableViewControllerTest, TheQueueRestsWhileTheTableMoves) {
    Ref<Source> source = sourceWithRows({{"a"}});
    auto controller = appearing(source.get());
    TableView* table = controller->tableView();
    TTTableViewDelegate* delegate = controller->tableDelegate();
    ASSERT_NE(delegate, nullptr);
    TTURLRequestQueue* queue = TTURLRequestQueue::mainQueue();
    // The queue is resumed first, so each check below starts from a running queue.
    queue->setSuspended(false);

    // A drag suspends the main request queue. Ending the drag with deceleration keeps it suspended
    // until the deceleration ends; ending without deceleration resumes it at once.
    delegate->scrollViewWillBeginDragging(table);
    EXPECT_TRUE(queue->suspended());
    delegate->scrollViewDidEndDragging(table, true);
    EXPECT_TRUE(queue->suspended()) << "still decelerating";
    delegate->scrollViewDidEndDecelerating(table);
    EXPECT_FALSE(queue->suspended());

    delegate->scrollViewWillBeginDragging(table);
    delegate->scrollViewDidEndDragging(table, false);
    EXPECT_FALSE(queue->suspended());

    // Scrolling to the top from an offset of 300 returns true, reaches 0 and leaves the queue
    // resumed.
    table->setContentSize(Size{320, 2000});
    table->setContentOffset(Point{0, 300});
    EXPECT_TRUE(table->scrollToTop());
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_FALSE(queue->suspended()) << "resumed once at the top";
}

TEST_F(TTTableViewControllerTest, RestoringAnOffsetKeepsItWithinTheContent) {
    struct Case {
        double stored;
        float contentHeight;
        float expected;
    };
    // The restored offset is clamped to the content. With the table 460 high and 2000 of content
    // the largest offset is 2000 - 460 = 1540, which takes both 5000 and 1e39 (past float range);
    // content shorter than the table clamps to 0.
    for (const Case& c : std::vector<Case>{
             {300, 2000, 300}, {5000, 2000, 2000 - 460}, {1e39, 2000, 2000 - 460}, {300, 100, 0}}) {
        Ref<Source> source = sourceWithRows({{"a"}});
        auto controller = appearing(source.get());
        TableView* table = controller->tableView();
        table->setContentSize(Size{320, c.contentHeight});
        Value state = Value::Dictionary{};
        state.set("scrollOffsetY", Value(c.stored));
        controller->restoreView(state);
        EXPECT_EQ(table->contentOffset().y, c.expected) << c.stored << " in " << c.contentHeight;

        Value saved = Value::Dictionary{};
        // persistView writes back the clamped offset, not the stored one.
        controller->persistView(saved);
        EXPECT_EQ(saved["scrollOffsetY"].floatValue(), c.expected);
    }
    Ref<Source> source = sourceWithRows({{"a"}});
    auto controller = appearing(source.get());
    controller->tableView()->setContentSize(Size{320, 2000});
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Zero, both infinities and NaN are not applied, so the offset set just before stays at 120.
    for (double stored : {0.0, inf, -inf, std::nan("")}) {
        controller->tableView()->setContentOffset(Point{0, 120});
        Value state = Value::Dictionary{};
        state.set("scrollOffsetY", Value(stored));
        controller->restoreView(state);
        EXPECT_EQ(controller->tableView()->contentOffset().y, 120)
            << stored << " leaves the table where it is";
    }
}

TEST_F(TTTableViewControllerTest, PlainHeadersComeFromTheSheetsTintOnlyAndAreReused) {
    Ref<Source> source = sourceWithRows({{"a"}, {"b"}});
    source->titles = {"First", "Second"};
    {
        auto controller = appearing(source.get());
        TableView* table = controller->tableView();
        table->layoutIfNeeded();
        // Without a sheet tint the header is not a TTTableHeaderView, but a header view is still
        // there.
        EXPECT_EQ(dynamic_cast<TTTableHeaderView*>(table->headerViewForSection(0)), nullptr)
            << "no sheet tint: the platform's header";
        EXPECT_NE(table->headerViewForSection(0), nullptr);
    }
    TTStyleSheet::setGlobalStyleSheet(make<TintSheet>().get());
    auto controller = appearing(source.get());
    TableView* table = controller->tableView();
    table->layoutIfNeeded();
    auto* first = dynamic_cast<TTTableHeaderView*>(table->headerViewForSection(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->label()->text(), "First");
    // After a reload, section 0 gets back the header view made for its title, while section 1 has
    // a different view.
    table->reloadData();
    EXPECT_EQ(table->headerViewForSection(0), first) << "one header per title";
    EXPECT_NE(table->headerViewForSection(1), first);
}

TEST_F(TTTableViewControllerTest, GroupedVariableHeightHeaders) {
    Ref<Source> source = sourceWithRows({{"a"}, {"b"}});
    source->titles = {"Title", ""};
    auto controller = make<TTTableViewController>();
    // Made in grouped style without viewWillAppear, so the table's data source is set by hand
    // before heights are asked for.
    controller->initWithStyle(TableViewStyle::Grouped);
    controller->view()->setFrame(makeRect(0, 0, 320, 460));
    controller->setDataSource(source.get());
    auto delegate = make<TTTableViewGroupedVarHeightDelegate>(controller.get());
    TableView* table = controller->tableView();
    table->setDataSource(source.get());
    // A titled section's header is 35 points and a section with an empty title gets 1 point.
    EXPECT_EQ(delegate->tableViewHeightForHeaderInSection(table, 0), 35);
    EXPECT_EQ(delegate->tableViewHeightForHeaderInSection(table, 1), 1);
}

// Counts its reloads.
struct CountingTable : TTTableView {
    void reloadData() override {
        // Counts each reload before passing it on, so the test can tell whether appearing
        // reloaded.
        ++reloads;
        TTTableView::reloadData();
    }
    int reloads = 0;
};

TEST_F(TTTableViewControllerTest, ARotationBetweenAppearancesReloadsOtherwiseOnlyHighlightAndShadowsReset) {
    // The orientation is set before the first appearance, so that appearance records portrait.
    Application::sharedApplication()->setStatusBarOrientation(InterfaceOrientation::Portrait);
    auto controller = make<TTTableViewController>();
    controller->view()->setFrame(makeRect(0, 0, 320, 460));
    Ref<CountingTable> table = makeView<CountingTable>(makeRect(0, 0, 320, 460));
    controller->setTableView(table.get());
    controller->view()->addSubview(table.get());
    controller->setShowTableShadows(true);
    controller->setDataSource(sourceWithRows({{"a"}}).get());
    controller->viewWillAppear(false);
    controller->viewWillDisappear(false);

    table->reloads = 0;
    auto label = makeView<TTStyledTextLabel>(makeRect(0, 0, 100, 20));
    table->setHighlightedLabel(label.get());
    table->selectRowAtIndexPath(IndexPath{0, 0});
    // While a label is highlighted, selecting a row is refused.
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt) << "no selection while a label is highlighted";
    table->setHighlightedLabel(nullptr);
    table->selectRowAtIndexPath(IndexPath{0, 0});
    table->setHighlightedLabel(label.get());
    // Appearing again in the same orientation does not reload, but it clears the highlighted label
    // and the selection and keeps the shadows on.
    controller->viewWillAppear(false);
    EXPECT_EQ(table->reloads, 0);
    EXPECT_EQ(table->highlightedLabel(), nullptr);
    EXPECT_TRUE(table->showShadows());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt) << "the selection is cleared";
    controller->viewWillDisappear(false);

    Application::sharedApplication()->setStatusBarOrientation(InterfaceOrientation::LandscapeLeft);
    // A new orientation between appearances gives exactly one reload.
    controller->viewWillAppear(false);
    EXPECT_EQ(table->reloads, 1);
    // Portrait is put back so later tests start from it.
    Application::sharedApplication()->setStatusBarOrientation(InterfaceOrientation::Portrait);
}

TEST_F(TTTableViewControllerTest, TheKeyboardShrinksTheTableAndBringsItsFieldIntoView) {
    auto window = makeView<Window>(makeRect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    Ref<Source> source = sourceWithRows({std::vector<Value>(20, Value("row"))});
    auto controller = appearing(source.get());
    window->addSubview(controller->view());
    TableView* table = controller->tableView();
    table->layoutIfNeeded();
    auto field = makeView<TextField>(makeRect(10, 400, 200, 31));
    table->addSubview(field.get());
    ASSERT_TRUE(field->becomeFirstResponder());

    // A 216-point keyboard shrinks the 460-point table to 244. The field's bottom is at 400 + 31 =
    // 431, so the table scrolls by 431 - 244 = 187 to put that edge at the table's bottom.
    controller->keyboardDidAppear(false, makeRect(0, 0, 320, 216));
    EXPECT_EQ(table->frame(), makeRect(0, 0, 320, 460 - 216));
    EXPECT_EQ(table->contentOffset().y, 431 - (460 - 216)) << "the field's bottom at the table's bottom";

    // When the keyboard goes, the table gets its full 460-point height back.
    controller->keyboardWillDisappear(false, makeRect(0, 0, 320, 216));
    EXPECT_EQ(table->frame(), makeRect(0, 0, 320, 460));
    field->resignFirstResponder();
    window->removeFromSuperview();
}

TEST_F(TTTableViewControllerTest, TheMenuSlidesTheRowsContentAsideAndBack) {
    Ref<Source> source = sourceWithRows({{"a", "b"}});
    auto controller = appearing(source.get());
    TableView* table = controller->tableView();
    table->layoutIfNeeded();
    Ref<TableViewCell> cell(table->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(cell, nullptr);
    View* content = cell->contentView();
    // The last subview of the content view is taken as the row's label, whose position the menu
    // moves.
    Ref<View> label(content->subviews().back());
    float x = label->frame().origin.x, width = content->frame().size.width;
    auto menu = makeView<View>(content->bounds());

    // The menu goes in behind the content at the front of the subview list, and the label slides
    // left by the full content width.
    controller->showMenu(menu.get(), cell.get(), true);
    EXPECT_EQ(content->subviews().front(), menu);
    EXPECT_EQ(label->frame().origin.x, x - width);
    EXPECT_EQ(controller->menuView(), menu.get());

    // Hiding puts the label's frame back and clears menuView at once, but the menu stays in the
    // cell until the slide finishes.
    controller->hideMenu(true);
    EXPECT_EQ(label->frame().origin.x, x);
    EXPECT_EQ(controller->menuView(), nullptr);
    EXPECT_EQ(menu->superview(), content) << "until the slide ends";
    // After 0.19 s the menu is still there and by 0.21 s it is gone, so the slide ends between the
    // two.
    clock.advance(0.19);
    RunLoop::main().runOnce();
    EXPECT_EQ(menu->superview(), content);
    clock.advance(0.02);
    RunLoop::main().runOnce();
    EXPECT_EQ(menu->superview(), nullptr);
}

class Detail : public TTViewController {};

TEST_F(TTTableViewControllerTest, SelectingALinkedRowOpensItsURL) {
    TTNavigator* navigator = TTNavigator::navigator();
    ClassRegistry::shared().define<Detail>("TTVCDetail");
    navigator->URLMap()->fromToViewController("tt://detail",
                                              ClassRegistry::shared().classNamed("TTVCDetail"));
    auto link = TTTableTextItem::itemWithText("Detail", "tt://detail");
    Ref<Source> source = sourceWithRows({{link}});
    auto controller = appearing(source.get());
    TableView* table = controller->tableView();
    // A row whose item has a URL opens that URL when selected, and the mapped Detail controller
    // becomes the top one.
    table->delegate()->tableViewDidSelectRowAtIndexPath(table, IndexPath{0, 0});
    EXPECT_NE(dynamic_cast<Detail*>(navigator->topViewController()), nullptr);
    navigator->removeAllViewControllers();

    // A touch lifted over a highlighted link in a row opens the link, and selects no row.
    auto window = makeView<Window>(makeRect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    window->addSubview(controller->view());
    table->layoutIfNeeded();
    auto* ttTable = dynamic_cast<TTTableView*>(table);
    ASSERT_NE(ttTable, nullptr);
    auto label = makeView<TTStyledTextLabel>(makeRect(0, 0, 100, 20));
    auto node = make<TTStyledLinkNode>();
    node->initWithText("here", "tt://detail");
    label->setHighlightedNode(node.get());
    // With a highlighted link label set on the table, a tap at (160, 20), inside the first
    // 44-point row, opens the link's URL instead of selecting the row. The tap point is kept as
    // the highlight's start point.
    ttTable->setHighlightedLabel(label.get());
    ASSERT_EQ(dynamic_cast<Detail*>(navigator->topViewController()), nullptr);
    touches.tap(Point{160, 20});
    EXPECT_NE(dynamic_cast<Detail*>(navigator->topViewController()), nullptr);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_EQ(ttTable->highlightStartPoint(), (Point{160, 20}));

    window->removeFromSuperview();
    navigator->removeAllViewControllers();
    // The navigator is dropped before its mapped class is removed.
    TTBaseNavigator::setGlobalNavigator(nullptr);
    ClassRegistry::shared().remove("TTVCDetail");
}

TEST_F(TTTableViewControllerTest, ShadowsDarkenJustBelowTheLastRow) {
    Ref<Source> source = sourceWithRows({{"a", "b", "c"}});
    auto controller = make<TTTableViewController>();
    controller->setShowTableShadows(true);
    controller->view()->setFrame(makeRect(0, 0, 320, 460));
    controller->setDataSource(source.get());
    controller->viewWillAppear(false);
    auto* table = dynamic_cast<TTTableView*>(controller->tableView());
    ASSERT_NE(table, nullptr);
    // A white background makes the shadow measurable in the render.
    table->setBackgroundColor(Color::whiteColor().get());
    table->layoutIfNeeded();
    ASSERT_NE(table->bottomShadow(), nullptr);
    ASSERT_NE(table->topShadow(), nullptr);
    // The origin shadow sits in the table's own layer, and the bottom shadow sits in the layer of
    // the last row's cell, row 2.
    EXPECT_EQ(table->originShadow()->superlayer(), table->layer());
    EXPECT_EQ(table->bottomShadow()->superlayer(), table->cellForRowAtIndexPath(IndexPath{0, 2})->layer());

    Ref<Image> image = Renderer::renderView(table);
    fixtures::saveRender(image.get(), "tt-table-shadows");
    // Three 44-point rows end at 132. The pixel 5 points below must have a red value more than 20
    // lower than the pixel 30 points below.
    fixtures::Rgba8 near = fixtures::pixelAt(image.get(), 160, 3 * 44 + 5);
    fixtures::Rgba8 far = fixtures::pixelAt(image.get(), 160, 3 * 44 + 30);
    EXPECT_LT(near.r + 20, far.r) << "5 points below the last row is darker than 30 below";

    // Turning shadows off removes the bottom shadow layer.
    table->setShowShadows(false);
    EXPECT_EQ(table->bottomShadow(), nullptr);
}

TEST_F(TTTableViewControllerTest, AContentOriginStaysInSightThroughReloadsAndResizes) {
    Ref<Source> source = sourceWithRows({{"a", "b"}});
    auto table = makeView<TTTableView>(makeRect(0, 0, 320, 400));
    table->setDataSource(source.get());
    table->layoutIfNeeded();
    // With an origin of 100, content 88 high grows to 100 + 400 = 500, so the origin can sit at
    // the top with a screenful below it.
    table->setContentOrigin(100);
    table->setContentSize(Size{320, 88});
    EXPECT_EQ(table->contentSize().height, 500) << "room for the origin below a screenful";
    table->setContentOffset(Point{0, 100});
    // Scrolling to 0 is turned back to the origin, and a reload keeps it there.
    table->setContentOffset(Point{0, 0});
    EXPECT_EQ(table->contentOffset().y, 100) << "the top is not asked for at the origin";
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, 100);
    table->setScrollEnabled(false);
    // While scrolling is off, offset changes are ignored.
    table->setContentOffset(Point{0, 50});
    EXPECT_EQ(table->contentOffset().y, 100) << "ignored while scrolling is off";
}

TEST_F(TTTableViewControllerTest, TheBannerRisesAlongTheTablesBottom) {
    Ref<Source> source = sourceWithRows({{"a"}});
    auto controller = appearing(source.get());
    auto banner = makeView<View>(Rect{});
    // Shown with animation, the banner is placed 22 points high along the table's bottom (y = 460
    // - 22 = 438), ignores touches, sits in the overlay view and rises with an ease-out curve.
    controller->setTableBannerView(banner.get(), true);
    EXPECT_EQ(banner->frame(), makeRect(0, 460 - 22, 320, 22));
    EXPECT_FALSE(banner->isUserInteractionEnabled());
    EXPECT_EQ(banner->superview(), controller->tableOverlayView());
    EXPECT_EQ(View::animationCurve(), View::AnimationCurve::EaseOut);

    // Removing it clears tableBannerView at once and fades the banner to alpha 0. The banner stays
    // in its superview until the fade ends, which is within 0.31 s.
    controller->setTableBannerView(nullptr, true);
    EXPECT_EQ(controller->tableBannerView(), nullptr);
    EXPECT_EQ(banner->alpha(), 0) << "fading out";
    EXPECT_NE(banner->superview(), nullptr);
    clock.advance(0.31);
    RunLoop::main().runOnce();
    EXPECT_EQ(banner->superview(), nullptr);
}

} // namespace tt_table_view_controller_test
