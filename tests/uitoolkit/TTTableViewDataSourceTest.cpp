/*
 * Tests the table data source: its index letters, which cell class each kind of object gets, its
 * fallback model, its labels and state texts, how it makes cells, and how index titles map to
 * sections. Two fixtures share state with the tests. TTTableViewDataSourceCellTest registers a
 * recording cell class under a fixed name before each test and removes it afterwards, so
 * RecordingSource's class lookup can find it. TTTableViewDataSourceIndexTest puts the source's
 * table in a visible window, so index lookups and real touches act on a laid-out table.
 */
#include "uitoolkit/ui/TTTableViewDataSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCellClass.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/style/TTStyledText.h"
#include "uitoolkit/ui/TTListDataSource.h"
#include "uitoolkit/ui/TTSectionedDataSource.h"
#include "uitoolkit/ui/TTTableActivityItem.h"
#include "uitoolkit/ui/TTTableControlItem.h"
#include "uitoolkit/ui/TTTableImageItem.h"
#include "uitoolkit/ui/TTTableMessageItem.h"
#include "uitoolkit/ui/TTTableStyledTextItem.h"
#include "uitoolkit/ui/TTTableSubtitleItem.h"
#include "uitoolkit/ui/TTTableTextItem.h"

namespace tt_table_view_data_source_test {

using platform::IndexPath;
using platform::make;
using platform::makeRect;
using platform::makeView;
using platform::Object;
using platform::Ref;
using platform::TableView;
using platform::TableViewCell;
using platform::Value;

// Stands for the text editor, which this test does not link.
class FakeTextEditor : public platform::View {
public:
    // Only the reported class name is supplied. The "text editor" case below expects that name
    // alone to map this view to TTTableControlCell.
    std::string_view className() const override { return "TTTextEditor"; }
};

// Without search or summary the list is just the 26 letters. With both flags, the search marker
// comes first and "#" comes last, giving 1 + 26 + 1 = 28 entries.
TEST(TTTableViewDataSourceTest, SectionLettersWithAndWithoutSearchAndSummary) {
    std::vector<std::string> plain = TTTableViewDataSource::lettersForSectionsWithSearch(false, false);
    ASSERT_EQ(plain.size(), 26u);
    EXPECT_EQ(plain.front(), "A");
    EXPECT_EQ(plain.back(), "Z");

    std::vector<std::string> both = TTTableViewDataSource::lettersForSectionsWithSearch(true, true);
    ASSERT_EQ(both.size(), 28u);
    EXPECT_EQ(both.front(), platform::kTableViewIndexSearch);
    EXPECT_EQ(both[1], "A");
    EXPECT_EQ(both.back(), "#");
}

// Each case pairs an object with the cell class name it must map to. Several kinds share a cell: a
// link and a plain item both get the text cell. A switch, a text view and the fake editor all get
// the control cell, while a label gets the flush view cell. A string and an empty Value both fall
// back to TTTableViewCell.
TEST(TTTableViewDataSourceTest, EachObjectMapsToTheCellClassThatShowsIt) {
    struct Case {
        const char* what;
        Value object;
        const char* cell;
    };
    const std::vector<Case> cases = {
        {"link", TTTableLink::itemWithText("a", "tt://a"), "TTTableTextItemCell"},
        {"plain item", make<TTTableItem>(), "TTTableTextItemCell"},
        {"more button", TTTableMoreButton::itemWithText("more", "s"), "TTTableMoreButtonCell"},
        {"subtitle", TTTableSubtitleItem::itemWithText("t", "s"), "TTTableSubtitleItemCell"},
        {"subtext", TTTableSubtextItem::itemWithText("t", "c"), "TTTableSubtextItemCell"},
        {"right caption", TTTableRightCaptionItem::itemWithText("t", "c"), "TTTableRightCaptionItemCell"},
        {"caption", TTTableCaptionItem::itemWithText("t", "c"), "TTTableCaptionItemCell"},
        {"message", TTTableMessageItem::itemWithTitle("t", "c", "x", std::nullopt), "TTTableMessageItemCell"},
        {"right image", TTTableRightImageItem::itemWithText("t", "http://i"), "TTTableImageItemCell"},
        {"styled text item", TTTableStyledTextItem::itemWithText(TTStyledText::textFromXHTML("x").get()),
         "TTStyledTextTableItemCell"},
        {"activity", TTTableActivityItem::itemWithText("..."), "TTTableActivityItemCell"},
        {"control item", TTTableControlItem::itemWithCaption("c", nullptr), "TTTableControlCell"},
        {"view item", TTTableViewItem::itemWithCaption("c", nullptr), "TTTableFlushViewCell"},
        {"styled text", TTStyledText::textFromXHTML("<b>x</b>"), "TTStyledTextTableCell"},
        {"switch", makeView<platform::Switch>(makeRect(0, 0, 1, 1)), "TTTableControlCell"},
        {"text view", makeView<platform::TextView>(makeRect(0, 0, 10, 10)), "TTTableControlCell"},
        {"text editor", make<FakeTextEditor>(), "TTTableControlCell"},
        {"label", makeView<platform::Label>(makeRect(0, 0, 10, 10)), "TTTableFlushViewCell"},
        {"string", Value("hello"), "TTTableViewCell"},
        {"none", Value(), "TTTableViewCell"},
    };
    // Every case is checked even after a failure, and the streamed label names the case that
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(TTTableViewDataSource::cellClassNameForObject(c.object), c.cell) << c.what;
}

// With no model set, the source answers as its own model, reporting loaded and not loading;
// setModel then replaces it. The interstitial kind keeps itself as its model even after setModel,
// and reports loading instead.
TEST(TTTableViewDataSourceTest, WithoutAModelTheSourceIsItsOwnLoadedModel) {
    auto source = make<TTTableViewDataSource>();
    EXPECT_EQ(source->model(), source.get());
    EXPECT_TRUE(source->model()->isLoaded());
    EXPECT_FALSE(source->model()->isLoading());
    auto model = make<TTModel>();
    source->setModel(model.get());
    EXPECT_EQ(source->model(), model.get());

    auto interstitial = make<TTTableViewInterstitialDataSource>();
    interstitial->setModel(model.get());
    EXPECT_EQ(interstitial->model(), interstitial.get());
    EXPECT_FALSE(interstitial->model()->isLoaded());
    EXPECT_TRUE(interstitial->model()->isLoading());
    EXPECT_FALSE(interstitial->model()->isLoadingMore());
}

// A link's label is its text and a string's label is the string itself. An item with no text gives
// its class name in angle brackets. The state texts below are the defaults when nothing is
// overridden.
TEST(TTTableViewDataSourceTest, LabelsAndStateTexts) {
    auto source = make<TTTableViewDataSource>();
    EXPECT_EQ(source->tableViewLabelForObject(nullptr, TTTableLink::itemWithText("Home")), "Home");
    EXPECT_EQ(source->tableViewLabelForObject(nullptr, Value("plain")), "plain");
    EXPECT_EQ(source->tableViewLabelForObject(nullptr, make<TTTableActivityItem>()), "<TTTableActivityItem>");

    EXPECT_EQ(source->titleForLoading(false), "Loading...");
    EXPECT_EQ(source->titleForLoading(true), "Updating...");
    EXPECT_EQ(source->titleForEmpty(), "");
    EXPECT_EQ(source->imageForEmpty(), nullptr);
    EXPECT_EQ(source->titleForError(nullptr), "Error");
    EXPECT_EQ(source->subtitleForError(nullptr), "Sorry, there was an error.");
}

// A cell class of the test's own, reached through an overridden class lookup.
class RecordingCell : public TableViewCell {
public:
    // Records every object it is handed. SetUp binds this to the "setObject:" selector so the data
    // source's call by name reaches it.
    void setObject(Value object) { objects.push_back(std::move(object)); }
    std::vector<Value> objects;
};

// Answers with the registered test class for every object, so cell creation goes through the class
// registry. It also records each will-appear callback together with its cell and path.
class RecordingSource : public TTListDataSource {
public:
    platform::Class* tableViewCellClassForObject(TableView*, const Value&) override {
        return platform::ClassRegistry::shared().classNamed(kCellClass);
    }
    void tableViewCellWillAppearAtIndexPath(TableView*, TableViewCell* cell, IndexPath path) override {
        appeared.emplace_back(cell, path);
    }
    // The registry name for RecordingCell; the test also expects it back as the cell's reuse
    // identifier.
    static constexpr const char* kCellClass = "TTTableViewDataSourceTestCell";
    std::vector<std::pair<TableViewCell*, IndexPath>> appeared;
};

class TTTableViewDataSourceCellTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The class is registered before each test and removed in TearDown, so no test sees it
        // left over from another.
        platform::defineCellClass<RecordingCell>(RecordingSource::kCellClass)
            .method("setObject:", &RecordingCell::setObject);
        // A 320 by 100 table outside any window is enough for the data source calls made directly
        // on it.
        table = makeView<TableView>(makeRect(0, 0, 320, 100));
    }
    void TearDown() override {
        platform::ClassRegistry::shared().remove(RecordingSource::kCellClass);
        UITest::TearDown();
    }
    Ref<TableView> table;
};

// Row 1 of section 0 is "second". The cell is built from the registered class and takes the class
// name as its reuse identifier. It receives "second" through setObject exactly once, and the
// source reports it appearing once at the same path.
TEST_F(TTTableViewDataSourceCellTest, CellsAreMadeByClassNameGivenTheirObjectAndReused) {
    auto source = make<RecordingSource>();
    source->initWithItems({Value("first"), Value("second")});
    Ref<TableViewCell> cell = source->tableViewCellForRowAtIndexPath(table.get(), IndexPath{0, 1});
    auto* recording = dynamic_cast<RecordingCell*>(cell.get());
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), RecordingSource::kCellClass);
    ASSERT_EQ(recording->objects.size(), 1u);
    EXPECT_EQ(recording->objects[0], Value("second"));
    ASSERT_EQ(source->appeared.size(), 1u);
    EXPECT_EQ(source->appeared[0].first, cell.get());
    EXPECT_EQ(source->appeared[0].second, (IndexPath{0, 1}));
}

TEST_F(TTTableViewDataSourceCellTest, AReusedCellsSpinningIndicatorsAreStoppedAndHidden) {
    auto source = make<RecordingSource>();
    source->initWithItems({Value("row")});
    // A table showing the row, whose cell holds an indicator inside a content subview, and one inside an
    // image view, which the reuse leaves alone.
    table->setDataSource(source.get());
    // Layout makes the table ask the source for the row's cell, so cellForRowAtIndexPath can
    // return it.
    table->layoutIfNeeded();
    TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath{0, 0});
    ASSERT_NE(cell, nullptr);
    Ref<platform::View> holder = makeView<platform::View>(makeRect(0, 0, 40, 40));
    Ref<platform::ActivityIndicatorView> spinner =
        makeView<platform::ActivityIndicatorView>(makeRect(0, 0, 20, 20));
    holder->addSubview(spinner.get());
    cell->contentView()->addSubview(holder.get());
    Ref<platform::ImageView> picture = makeView<platform::ImageView>(makeRect(0, 0, 40, 40));
    Ref<platform::ActivityIndicatorView> pictureSpinner =
        makeView<platform::ActivityIndicatorView>(makeRect(0, 0, 20, 20));
    picture->addSubview(pictureSpinner.get());
    cell->contentView()->addSubview(picture.get());
    spinner->startAnimating();
    pictureSpinner->startAnimating();

    table->reloadData(); // the row takes its cell back from the pool
    // Getting the same pointer back shows the cell was reused. The spinner under a plain holder
    // view is stopped and hidden, while the one under an image view keeps spinning and stays
    // visible.
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 0}), cell);
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_TRUE(pictureSpinner->isAnimating());
    EXPECT_FALSE(pictureSpinner->isHidden());
}

// A TTListDataSource with no override looks its cell class up by name.
TEST_F(TTTableViewDataSourceCellTest, AnUnknownCellClassGivesAPlainCellAndALogLine) {
    auto source = make<TTListDataSource>();
    source->initWithItems({Value("row")});
    // Collects log lines while in scope, so log.contains can check what was written.
    platform::LogCapture log;
    Ref<TableViewCell> cell = source->tableViewCellForRowAtIndexPath(table.get(), IndexPath{0, 0});
    ASSERT_TRUE(cell);
    // Only checked when the registry lacks the class, since only then is the fallback taken: a
    // plain TableViewCell whose reuse identifier is its class name, plus a log line naming the
    // missing class.
    if (!platform::ClassRegistry::shared().classNamed("TTTableViewCell")) {
        EXPECT_EQ(cell->reuseIdentifier(), "TableViewCell");
        EXPECT_TRUE(log.contains("TTTableViewCell"));
    }
}

// The index's answers, through a table that shows the source.
class TTTableViewDataSourceIndexTest : public test::UITest {
protected:
    // Each call makes a new window and table, so a second call replaces both. The empty-source
    // part below relies on this.
    void show(TTTableViewDataSource* source) {
        window = makeView<platform::Window>(makeRect(0, 0, 320, 480));
        table = makeView<TableView>(makeRect(0, 0, 320, 200));
        table->setDataSource(source);
        window->addSubview(table.get());
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    Ref<platform::Window> window;
    Ref<TableView> table;
};

// The sections are titled Apples, Bananas and Cherries.
TEST_F(TTTableViewDataSourceIndexTest, IndexTitlesFindTheSectionWhoseTitleBeginsWithThem) {
    auto source = TTSectionedDataSource::dataSourceWithObjects(
        {"Apples", TTTableTextItem::itemWithText("a1"), "Bananas", TTTableTextItem::itemWithText("b1"),
         "Cherries", TTTableTextItem::itemWithText("c1")});
    show(source.get());
    struct Case {
        const char* title;
        int index, section;
    };
    // As traced by these cases, a title matches a section whose title starts with the same first
    // letter, whatever the index: "B" gives 1 and "Cx" gives 2. With no match the index is used,
    // capped at the last section: "Q" at 1 gives 1, and "Q" at 7 or "#" at 9 gives 2.
    const std::vector<Case> cases = {
        {"B", 5, 1}, {"Cx", 0, 2}, {"Q", 1, 1}, {"Q", 7, 2}, {"", 0, 0}, {"#", 9, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(source->tableViewSectionForSectionIndexTitle(table.get(), c.title, c.index), c.section)
            << c.title << " at " << c.index;

    // With no sections at all, no title can be resolved and the answer is -1.
    auto empty = TTSectionedDataSource::dataSourceWithItems({}, std::vector<std::string>{});
    show(empty.get());
    EXPECT_EQ(empty->tableViewSectionForSectionIndexTitle(table.get(), "A", 0), -1);
}

TEST_F(TTTableViewDataSourceIndexTest, IndexZeroWithAHeaderViewShowsTheHeaderAndNoSection) {
    Value::Array many;
    for (int i = 0; i < 20; ++i)
        many.push_back(Value("row " + std::to_string(i)));
    // One section of 20 rows makes the content tall enough to scroll to an offset of 300.
    auto source = TTSectionedDataSource::dataSourceWithItems({Value(many)}, std::vector<std::string>{"A"});
    show(source.get());
    Ref<platform::View> header = makeView<platform::View>(makeRect(0, 0, 320, 50));
    table->setTableHeaderView(header.get());
    table->setContentOffset(platform::Point{0, 300});

    // Index 0 with a header view scrolls the table to its very top and returns -1, so no section
    // is chosen and the header shows.
    EXPECT_EQ(source->tableViewSectionForSectionIndexTitle(table.get(), "A", 0), -1);
    EXPECT_EQ(table->contentOffset().y, 0);
    // Another index still finds its section.
    table->setContentOffset(platform::Point{0, 300});
    // For any other index the lookup only returns the section; this direct call does not scroll,
    // so the offset stays at 300.
    EXPECT_EQ(source->tableViewSectionForSectionIndexTitle(table.get(), "A", 1), 0);
    EXPECT_EQ(table->contentOffset().y, 300);
}

// A sectioned source with the letters as its index.
class LetteredSource : public TTSectionedDataSource {
public:
    // All 26 letters are offered even though only three sections exist, so most letters have no
    // section of their own.
    std::vector<std::string> sectionIndexTitlesForTableView(TableView*) override {
        return lettersForSectionsWithSearch(false, false);
    }
};

TEST_F(TTTableViewDataSourceIndexTest, TouchingALetterShowsTheSectionItBegins) {
    platform::LogCapture quiet; // the cell classes are not defined here: plain cells, one line each
    Value::Array lists;
    for (const char* word : {"Apples", "Bananas", "Cherries"}) {
        Value::Array list;
        for (int i = 0; i < 6; ++i)
            list.push_back(TTTableTextItem::itemWithText(std::string(word) + " " + std::to_string(i)));
        lists.push_back(Value(list));
    }
    auto source = make<LetteredSource>();
    // Three sections of six text items each, titled like the index fixture above.
    source->initWithItems(lists, std::vector<std::string>{"Apples", "Bananas", "Cherries"});
    show(source.get());
    ASSERT_NE(table->indexView(), nullptr);
    ASSERT_EQ(table->indexView()->titles().size(), 26u);

    // "B" is the index's second title; "Q" has no section and, past the count, gives the last.
    auto touchTitle = [&](int i) {
        platform::TableViewIndex* index = table->indexView();
        // Each title gets kLineHeight, or less when the index is too short to fit all 26 at full
        // height.
        float line = std::min(platform::TableViewIndex::kLineHeight, index->bounds().size.height / 26);
        // The titles are centred vertically, so their block starts half the leftover height down.
        float top = (index->bounds().size.height - line * 26) / 2;
        // Taps the middle of title i, horizontally centred in the index strip at the table's right
        // edge. For i = 1 that is top + 1.5 lines.
        touches.tap(platform::Point{320 - platform::TableViewIndex::kWidth / 2, top + line * (i + 0.5f)});
    };
    touchTitle(1);
    // Touching "B" scrolls so section 1's header sits at the top, and its first row then has a
    // cell on screen.
    EXPECT_EQ(table->contentOffset().y, table->rectForHeaderInSection(1).origin.y);
    EXPECT_NE(table->cellForRowAtIndexPath(IndexPath{1, 0}), nullptr);
    // Title 16 is "Q", counting "A" as 0.
    touchTitle(16);
    EXPECT_EQ(table->contentOffset().y, table->rectForHeaderInSection(2).origin.y);
}

} // namespace tt_table_view_data_source_test
