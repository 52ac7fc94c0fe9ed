// A scrolling list of rows in sections, each row a cell the data source makes. Only the rows in sight
// have cells: when a row scrolls out, its cell goes to a pool under its reuse identifier, and the data
// source takes it back with `dequeueReusableCellWithIdentifier` for a row scrolling in. The content height
// is the sum of the rows' heights (the delegate's, else `rowHeight`).
//
// The table asks its data source on the first layout and on `reloadData`, never while it is being asked.
// A tap on a row (a touch that did not drag) selects it and tells the delegate. Sections have no headers.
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
};

enum class TableViewStyle { Plain = 0, Grouped = 1 };
// Whether cells draw a line along their bottom (the platform's numbers).
enum class TableViewCellSeparatorStyle { None = 0, SingleLine = 1 };

class TableView : public ScrollView {
public:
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

    TableViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return tableDelegate_.get(); }
    void setDelegate(TableViewDelegate* delegate);

    // Asks the data source and the delegate again and makes the rows in sight anew (their cells go to
    // the pool first). Offsets past the new content are brought back into it.
    void reloadData();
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
    void selectRowAtIndexPath(IndexPath indexPath, bool animated = false);
    void deselectRowAtIndexPath(IndexPath indexPath, bool animated = false);
    // Moves the row to the top of the view, as far as the content allows.
    void scrollToRowAtIndexPath(IndexPath indexPath, bool animated = false);

    void layoutSubviews() override;

protected:
    void contentOffsetChanged() override;
    void touchTapped(Point point) override;

private:
    void load();
    // Cells for the rows in sight now; the others go to the pool.
    void tile();
    bool valid(IndexPath indexPath) const;
    float rowTop(IndexPath indexPath) const;

    TableViewStyle style_ = TableViewStyle::Plain;
    float rowHeight_ = TableViewCell::kDefaultHeight;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Weak<TableViewDataSource> dataSource_;
    Weak<TableViewDelegate> tableDelegate_;
    bool loaded_ = false, asking_ = false;
    // Per section, the rows' heights, and the tops of the sections.
    std::vector<std::vector<float>> rows_;
    std::vector<float> sectionTops_;
    std::map<IndexPath, Ref<TableViewCell>> visible_;
    std::map<std::string, std::vector<Ref<TableViewCell>>> pool_;
    std::optional<IndexPath> selected_;
};

} // namespace platform
