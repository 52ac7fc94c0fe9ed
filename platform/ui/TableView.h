// A scrolling list of rows in sections, each row a cell the data source makes. Only the rows in sight
// have cells: when a row scrolls out, its cell goes to a pool under its reuse identifier, and the data
// source takes it back with `dequeueReusableCellWithIdentifier` for a row scrolling in. The content height
// is the sum of the rows' heights (the delegate's, else `rowHeight`).
//
// The table asks its data source on the first layout and on `reloadData`, never while it is being asked.
// A tap on a row (a touch that did not drag) selects it and tells the delegate. A section with a title has
// a header of kSectionHeaderHeight above its rows; a table header view sits above the first section. When
// the data source gives index titles, an index along the right edge stays in sight while the table scrolls;
// touching one of its titles scrolls to the section the data source names for it.
//
// The data source and the delegate are not owned. See Responder.h for the UI layer's error model; main
// thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace platform {

class TableView;

// The index title the table draws as a magnifying glass (a search field's place at the top).
inline constexpr const char* kTableViewIndexSearch = "{search}";

struct IndexPath {
    int section = 0;
    int row = 0;
    friend bool operator==(const IndexPath&, const IndexPath&) = default;
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

inline IndexPath indexPathForRow(int row, int section) {
    return IndexPath{section, row};
}

// Implementers derive from platform::Object too (held weakly).
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView* tableView) {
        (void)tableView;
        return 1;
    }
    virtual int tableViewNumberOfRowsInSection(TableView* tableView, int section) = 0;
    // A cell for the row (a reused one, or a new one); null leaves the row empty, with a log line.
    virtual Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView* tableView, IndexPath indexPath) = 0;
    // The section's header title; none (the default) gives the section no header.
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView* tableView, int section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    // The titles of the section index; none (the default) shows no index.
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView* tableView) {
        (void)tableView;
        return {};
    }
    // The section the index title at `index` stands for; the table ignores a section it does not have (-1).
    virtual int tableViewSectionForSectionIndexTitle(TableView* tableView, const std::string& title,
                                                     int index) {
        (void)tableView;
        (void)title;
        return index;
    }
};

// Every operation is optional. Implementers derive from platform::Object too (held weakly).
class TableViewDelegate : public ScrollViewDelegate {
public:
    // Points; the table's rowHeight by default.
    virtual float tableViewHeightForRowAtIndexPath(TableView* tableView, IndexPath indexPath);
    virtual void tableViewDidSelectRowAtIndexPath(TableView* tableView, IndexPath indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    // The row's detail disclosure button was tapped (the row is not selected).
    virtual void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView* tableView,
                                                                   IndexPath indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    // The section's header view; null (the default) lets the table make its own from the section's title.
    virtual Ref<View> tableViewViewForHeaderInSection(TableView* tableView, int section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    // Points; none (the default): kSectionHeaderHeight for a section with a header, else 0.
    virtual std::optional<float> tableViewHeightForHeaderInSection(TableView* tableView, int section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
};

// The platform's numbers.
enum class TableViewRowAnimation { Fade = 0, Right = 1, Left = 2, Top = 3, Bottom = 4, None = 5, Middle = 6 };
enum class TableViewScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };

// A row or section change as the table was told of it (nothing is animated here; the table keeps a record).
struct TableViewUpdate {
    enum class Kind { InsertSections, DeleteSections, ReloadSections, InsertRows, DeleteRows, ReloadRows };
    Kind kind;
    std::vector<int> sections;   // for the section kinds
    std::vector<IndexPath> rows; // for the row kinds
    TableViewRowAnimation animation;
};

enum class TableViewStyle { Plain = 0, Grouped = 1 };
// Whether cells draw a line along their bottom (the platform's numbers).
enum class TableViewCellSeparatorStyle { None = 0, SingleLine = 1 };

// The section index along a table's right edge: one title per line, centred vertically. A touch, and a
// finger moving over it, picks the title under it. Made and placed by its table.
class TableViewIndex : public View {
public:
    static constexpr float kWidth = 30;      // points
    static constexpr float kLineHeight = 15; // points per title, when they fit

    bool initWithFrame(Rect frame) override;
    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles);
    // The title index under a point in the index's bounds, or -1 when it has no titles.
    int titleIndexAtPoint(Point point) const;

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

private:
    friend class TableView;
    void touchAt(const TouchSet& touches);
    float lineHeight() const;

    std::vector<std::string> titles_;
    TableView* table_ = nullptr; // the owner, which outlives it as its superview
    int lastTouched_ = -1;
};

class TableView : public ScrollView {
public:
    static constexpr float kSectionHeaderHeight = 22;  // points
    static constexpr float kAccessoryButtonWidth = 44; // points: where a tap hits the detail button

    TableView();
    ~TableView() override;
    bool initWithFrame(Rect frame) override;
    bool initWithFrame(Rect frame, TableViewStyle style);

    TableViewStyle style() const { return style_; }
    // Points; 44 by default.
    float rowHeight() const { return rowHeight_; }
    void setRowHeight(float height);
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    // The cells' separator line; null (the default) draws it light grey.
    Color* separatorColor() const { return separatorColor_.get(); }
    void setSeparatorColor(Color* color);
    // Between the table's edge and its cells (points): 0 plain, 10 grouped.
    float tableCellMargin() const;

    // Shown above the first section, at its own height, full width. Null for none.
    View* tableHeaderView() const { return tableHeaderView_.get(); }
    void setTableHeaderView(View* view);
    // The section index, when the data source gives index titles; else null.
    TableViewIndex* indexView() const { return indexView_.get(); }
    // The header of a titled section, or null.
    View* headerViewForSection(int section) const;
    // Table content coordinates; empty for a section without a header.
    Rect rectForHeaderInSection(int section) const;

    TableViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return tableDelegate_.get(); }
    void setDelegate(TableViewDelegate* delegate);

    // Asks the data source and the delegate again and makes the rows in sight anew (their cells go to
    // the pool first). Offsets past the new content are brought back into it.
    virtual void reloadData();
    // A pooled cell of that identifier (prepared for reuse), or null.
    Ref<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

    int numberOfSections() const { return static_cast<int>(rows_.size()); }
    int numberOfRowsInSection(int section) const;
    // Table content coordinates.
    Rect rectForRowAtIndexPath(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    // The row of a cell in sight (the cell itself, not a view inside it), or none.
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // The cell of a row in sight, or null.
    TableViewCell* cellForRowAtIndexPath(IndexPath indexPath) const;
    // The cells in sight, top first.
    std::vector<TableViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    // How many cells the table holds, in sight and pooled.
    size_t cellCount() const;

    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(IndexPath indexPath, bool animated = false) {
        selectRowAtIndexPath(indexPath, animated, TableViewScrollPosition::None);
    }
    // A tap selects through this too. A position other than None scrolls the row to the top, middle or
    // bottom of the view, as far as the content allows.
    virtual void selectRowAtIndexPath(IndexPath indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(IndexPath indexPath, bool animated = false);
    // Moves the row to the top of the view, as far as the content allows.
    void scrollToRowAtIndexPath(IndexPath indexPath, bool animated = false);
    // Moves the section's top (its header) to the top of the view, as far as the content allows.
    void scrollToSection(int section, bool animated = false);

    // ---- changes of the data source's rows, shown by asking the data source again. Sections and rows to
    // delete or reload must be in the table; new ones must fit the table as it will be (an assertion
    // otherwise). Between beginUpdates and endUpdates (nested) the table asks once, at the last end.
    void insertSections(std::vector<int> sections, TableViewRowAnimation animation);
    void deleteSections(std::vector<int> sections, TableViewRowAnimation animation);
    void reloadSections(std::vector<int> sections, TableViewRowAnimation animation);
    void insertRowsAtIndexPaths(std::vector<IndexPath> rows, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(std::vector<IndexPath> rows, TableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(std::vector<IndexPath> rows, TableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();
    // Every change told so far, oldest first.
    const std::vector<TableViewUpdate>& updates() const { return updates_; }

    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);

    void layoutSubviews() override;

protected:
    void contentOffsetChanged() override;
    void touchTapped(Point point) override;

private:
    friend class TableViewIndex;
    void load();
    // Cells for the rows in sight now; the others go to the pool.
    void tile();
    bool valid(IndexPath indexPath) const;
    float rowTop(IndexPath indexPath) const;
    void placeOverlays();
    Ref<View> makeSectionHeader(const std::string& title) const;
    void recordUpdate(TableViewUpdate update);
    void indexTitleTouched(int index);

    TableViewStyle style_ = TableViewStyle::Plain;
    float rowHeight_ = TableViewCell::kDefaultHeight;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Ref<Color> separatorColor_;
    Weak<TableViewDataSource> dataSource_;
    Weak<TableViewDelegate> tableDelegate_;
    bool loaded_ = false, asking_ = false;
    // Per section, the rows' heights, and the tops of the sections.
    std::vector<std::vector<float>> rows_;
    std::vector<float> sectionTops_;
    std::vector<Ref<View>> headers_; // per section; null when it has no header
    std::vector<float> headerHeights_;
    std::vector<bool> ownHeaders_; // made by the table from the title (laid out by it)
    std::vector<TableViewUpdate> updates_;
    int updateDepth_ = 0;
    bool pendingReload_ = false, editing_ = false;
    Ref<View> tableHeaderView_;
    Ref<TableViewIndex> indexView_;
    std::map<IndexPath, Ref<TableViewCell>> visible_;
    std::map<std::string, std::vector<Ref<TableViewCell>>> pool_;
    std::optional<IndexPath> selected_;
};

} // namespace platform
