/*
 * Builds and shows a sectioned, scrolling list of cells. `load` asks the data source and the
 * delegate for sections, headers and row heights, and stores per-section row heights, section tops
 * and header views; the content height comes from their running sum. `tile` turns the current
 * bounds into the rows in sight, moves cells that left into `pool_` by reuse identifier, and asks
 * the data source only for rows without a cell. `layoutSubviews` and `contentOffsetChanged` drive
 * `load` and `tile`, and `placeOverlays` keeps the headers and the index above the cells. The
 * `asking_` flag blocks reloading and tiling while a data source call is running, and row or
 * section changes are recorded and then shown by one full reload.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "platform/ui/Touch.h"

namespace platform {

// Returns the same value the table uses when there is no delegate, so a delegate that does not
// override this changes no heights.
float TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView* tableView, IndexPath) {
    return tableView->rowHeight();
}

TableView::TableView() = default;
TableView::~TableView() = default;

bool TableView::initWithFrame(Rect frame) {
    return initWithFrame(frame, TableViewStyle::Plain);
}

bool TableView::initWithFrame(Rect frame, TableViewStyle style) {
    if (!ScrollView::initWithFrame(frame)) return false;
    style_ = style;
    // Plain tables get white, grouped ones a fixed other colour; a later setBackgroundColor
    // replaces either.
    setBackgroundColor(style == TableViewStyle::Plain ? Color::whiteColor().get()
                                                      : Color::colorWithRed(0.77f, 0.8f, 0.84f, 1).get());
    return true;
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    if (style == separatorStyle_) return;
    separatorStyle_ = style;
    // Only cells in sight are marked for redraw; pooled cells are not touched here.
    for (auto& [path, cell] : visible_)
        cell->setNeedsDisplay();
}

void TableView::setSeparatorColor(Color* color) {
    separatorColor_.reset(color);
    for (auto& [path, cell] : visible_)
        cell->setNeedsDisplay();
}

void TableView::setRowHeight(float height) {
    // Negative heights become 0. Before the first load nothing is reloaded, because the first
    // layout reads the new value anyway.
    rowHeight_ = std::max(0.0f, height);
    if (loaded_) reloadData();
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
    dataSource_ = dataSource;
    // Clearing `loaded_` defers asking the new source to the next layoutSubviews, which calls
    // load.
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::reloadData() {
    PLATFORM_ASSERT(!asking_, "reloadData: the table is asking its data source");
    // Holds the table alive while data source callbacks run, even if one of them releases it.
    Ref<TableView> keep(this);
    load();
    tile();
}

void TableView::load() {
    loaded_ = true;
    for (auto& [path, cell] : visible_) {
        cell->removeFromSuperview();
        // Only cells with a non-empty identifier are pooled; the rest are dropped with `visible_`.
        if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
    }
    visible_.clear();
    rows_.clear();
    sectionTops_.clear();
    // Headers are rebuilt from scratch on every load, so delegate header views are asked for
    // again.
    for (Ref<View>& header : headers_)
        if (header) header->removeFromSuperview();
    headers_.clear();
    headerHeights_.clear();
    ownHeaders_.clear();
    Ref<TableViewDataSource> source = dataSource_.lock();
    Ref<TableViewDelegate> delegate = tableDelegate_.lock();
    std::vector<std::string> indexTitles;
    // While set, a reentrant reloadData or recordUpdate asserts, and tile and layoutSubviews
    // return at once.
    asking_ = true;
    try {
        // A negative section count counts as 0, and so does a missing source.
        int sections = source ? std::max(0, source->numberOfSectionsInTableView(this)) : 0;
        // Sections start below the table header view, at its current frame height.
        float top = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
        for (int s = 0; s < sections; ++s) {
            sectionTops_.push_back(top);
            std::optional<std::string> title = source->tableViewTitleForHeaderInSection(this, s);
            Ref<View> header = delegate ? delegate->tableViewViewForHeaderInSection(this, s) : nullptr;
            // A delegate view wins over a title; only a header made from a title is flagged, so
            // that placeOverlays lays out its label.
            ownHeaders_.push_back(!header && title);
            if (!header && title) header = makeSectionHeader(*title);
            std::optional<float> height =
                delegate ? delegate->tableViewHeightForHeaderInSection(this, s) : std::nullopt;
            // For example, a titled section with no delegate height gets 22, a section with
            // neither view nor title gets 0, and a delegate height of -3 becomes 0.
            float headerHeight = std::max(0.0f, height.value_or(header ? kSectionHeaderHeight : 0));
            headers_.push_back(header);
            headerHeights_.push_back(headerHeight);
            top += headerHeight;
            int count = std::max(0, source->tableViewNumberOfRowsInSection(this, s));
            std::vector<float> heights(count);
            for (int r = 0; r < count; ++r) {
                // The delegate's height, else rowHeight_; negatives are stored as 0 and add
                // nothing to the content height.
                float h =
                    delegate ? delegate->tableViewHeightForRowAtIndexPath(this, IndexPath{s, r}) : rowHeight_;
                heights[r] = std::max(0.0f, h);
                top += heights[r];
            }
            rows_.push_back(std::move(heights));
        }
        if (source) indexTitles = source->sectionIndexTitlesForTableView(this);
        asking_ = false;
        setContentSize(Size{bounds().size.width, top});
    } catch (...) {
        // Clears the flag on the throwing path too, so the table can be asked again after a data
        // source exception.
        asking_ = false;
        throw;
    }
    // Headers are added only after all asking is done and the content size is set.
    for (Ref<View>& header : headers_)
        if (header) addSubview(header.get());
    // The index view is made once and then reused; each load replaces its titles and adds it
    // again.
    if (indexTitles.empty()) {
        if (indexView_) indexView_->removeFromSuperview();
        indexView_ = nullptr;
    } else {
        if (!indexView_) {
            indexView_ = makeView<TableViewIndex>(Rect{});
            indexView_->table_ = this;
        }
        indexView_->setTitles(std::move(indexTitles));
        addSubview(indexView_.get());
    }
    // Drops a selection that no longer exists, e.g. {0,5} when section 0 now has 3 rows.
    if (selected_ && !valid(*selected_)) selected_.reset();
    Point offset = contentOffset(), limit = maximumContentOffset();
    // Only pulls the offset back when the content got shorter, e.g. offset 500 with a limit of 300
    // becomes 300.
    if (offset.y > limit.y) setContentOffset(Point{offset.x, limit.y});
}

int TableView::numberOfRowsInSection(int section) const {
    // Out-of-range sections give 0 rather than asserting.
    return section >= 0 && section < numberOfSections() ? static_cast<int>(rows_[section].size()) : 0;
}

bool TableView::valid(IndexPath p) const {
    return p.section >= 0 && p.section < numberOfSections() && p.row >= 0 &&
           p.row < static_cast<int>(rows_[p.section].size());
}

// The section must be valid and the row at most the section's count. Example: section top 100 with
// a header and rows of 44 and 30 gives row 2 a top of 100+22+44+30 = 196.
float TableView::rowTop(IndexPath p) const {
    float top = sectionTops_[p.section] + (headers_[p.section] ? kSectionHeaderHeight : 0);
    const std::vector<float>& heights = rows_[p.section];
    for (int r = 0; r < p.row; ++r)
        top += heights[r];
    return top;
}

Rect TableView::rectForRowAtIndexPath(IndexPath p) const {
    // Invalid paths give an empty rect. The width is the full bounds width; tile insets cells by
    // the margin.
    if (!valid(p)) return Rect{};
    return Rect{{0, rowTop(p)}, {bounds().size.width, rows_[p.section][p.row]}};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
    // Points in headers, beside the table or below the last row give none, and rows of height 0
    // never match.
    if (point.x < 0 || point.x >= bounds().size.width) return std::nullopt;
    for (int s = 0; s < numberOfSections(); ++s) {
        float top = rowTop(IndexPath{s, 0});
        for (int r = 0; r < static_cast<int>(rows_[s].size()); ++r) {
            float h = rows_[s][r];
            if (point.y >= top && point.y < top + h) return IndexPath{s, r};
            top += h;
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    // Looks only at cells in sight, so a pooled cell gives none.
    for (auto& [path, shown] : visible_)
        if (shown.get() == cell) return path;
    return std::nullopt;
}

TableViewCell* TableView::cellForRowAtIndexPath(IndexPath p) const {
    auto it = visible_.find(p);
    return it == visible_.end() ? nullptr : it->second.get();
}

std::vector<TableViewCell*> TableView::visibleCells() const {
    // `visible_` is keyed by IndexPath, ordered by section then row, so cells come out top first.
    std::vector<TableViewCell*> cells;
    for (auto& [path, cell] : visible_)
        cells.push_back(cell.get());
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> paths;
    for (auto& [path, cell] : visible_)
        paths.push_back(path);
    return paths;
}

size_t TableView::cellCount() const {
    size_t n = visible_.size();
    for (auto& [id, cells] : pool_)
        n += cells.size();
    return n;
}

Ref<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = pool_.find(identifier);
    // An empty identifier is never pooled, so it always gives null. The most recently pooled cell
    // is returned first.
    if (it == pool_.end() || it->second.empty()) return nullptr;
    Ref<TableViewCell> cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

void TableView::tile() {
    if (asking_) return;
    Ref<TableView> keep(this);
    Rect b = bounds();
    // The bounds origin is the scroll offset, so these are the content coordinates now in sight.
    float top = b.origin.y, bottom = b.origin.y + b.size.height;
    // Rows in sight, top first.
    std::vector<IndexPath> wanted;
    for (int s = 0; s < numberOfSections(); ++s) {
        float y = rowTop(IndexPath{s, 0});
        // Stops at the first row whose top reaches the bottom. Example: bounds y 100, height 200,
        // rows of 44 from 0: rows 2 (88–132) through 6 (264–308) are wanted, and row 7 at 308
        // stops the scan.
        for (int r = 0; r < static_cast<int>(rows_[s].size()) && y < bottom; ++r) {
            float h = rows_[s][r];
            if (h > 0 && y + h > top) wanted.push_back(IndexPath{s, r});
            y += h;
        }
    }
    // Rows that left go to the pool first, so the rows coming in can take their cells.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (std::find(wanted.begin(), wanted.end(), it->first) != wanted.end()) {
            ++it;
            continue;
        }
        // The local reference keeps the cell alive between the erase and removeFromSuperview.
        Ref<TableViewCell> cell = it->second;
        it = visible_.erase(it);
        cell->removeFromSuperview();
        if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
    }
    Ref<TableViewDataSource> source = dataSource_.lock();
    for (IndexPath p : wanted) {
        auto found = visible_.find(p);
        Ref<TableViewCell> cell = found == visible_.end() ? nullptr : found->second;
        if (!cell) {
            // Without a data source, no further wanted rows are filled or framed in this pass.
            if (!source) break;
            // Marks the call as asking, so reloadData from inside the data source asserts and
            // nested tiling returns.
            asking_ = true;
            try {
                cell = source->tableViewCellForRowAtIndexPath(this, p);
            } catch (...) {
                asking_ = false;
                throw;
            }
            asking_ = false;
            if (!cell) {
                log("TableView: the data source gave no cell for row %d of section %d", p.row, p.section);
                continue;
            }
            visible_[p] = cell;
            // A reused cell may still carry a stale selected state, so it is set from `selected_`.
            cell->setSelected(selected_ && *selected_ == p);
            // Index 0 puts cells behind the headers and the index, which placeOverlays brings to
            // the front.
            insertSubview(cell.get(), 0);
        }
        float margin = tableCellMargin();
        // Every wanted cell is reframed, kept ones too, so width changes apply. In grouped style a
        // 320-wide table gives cells x 10 and width 300.
        cell->setFrame(rectInset(rectForRowAtIndexPath(p), margin, 0));
    }
    placeOverlays();
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (asking_) return;
    if (!loaded_) load();
    // Keeps the content width equal to the bounds width after a resize, and leaves the height as
    // it is.
    if (contentSize().width != bounds().size.width)
        setContentSize(Size{bounds().size.width, contentSize().height});
    tile();
}

void TableView::contentOffsetChanged() {
    if (loaded_)
        tile();
    else
        placeOverlays();
}

void TableView::selectRowAtIndexPath(IndexPath p, bool animated, TableViewScrollPosition position) {
    // Loads first so that selecting before the first layout works; inside a data source call the
    // current data is used.
    if (!loaded_ && !asking_) load();
    if (!valid(p)) return;
    // Only one row is selected at a time.
    if (selected_ && *selected_ != p) deselectRowAtIndexPath(*selected_, animated);
    // Set before scrolling, so any cell tile makes for this row afterwards comes up selected.
    selected_ = p;
    if (position != TableViewScrollPosition::None) {
        Rect row = rectForRowAtIndexPath(p);
        float y = row.origin.y;
        if (position == TableViewScrollPosition::Middle)
            y -= (bounds().size.height - row.size.height) / 2;
        else if (position == TableViewScrollPosition::Bottom)
            y -= bounds().size.height - row.size.height;
        y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
        setContentOffset(Point{contentOffset().x, y}, animated);
    }
    if (TableViewCell* cell = cellForRowAtIndexPath(p)) cell->setSelected(true, animated);
}

void TableView::recordUpdate(TableViewUpdate update) {
    PLATFORM_ASSERT(!asking_, "row changes: the table is asking its data source");
    // Loads so the checks below compare against the current counts.
    if (!loaded_) load();
    using Kind = TableViewUpdate::Kind;
    bool inserting = update.kind == Kind::InsertSections || update.kind == Kind::InsertRows;
    for (int section : update.sections)
        PLATFORM_ASSERT(section >= 0 && section < numberOfSections() + (inserting ? 1 : 0),
                        "row changes: no section %d", section);
    for (IndexPath p : update.rows)
        PLATFORM_ASSERT(inserting ? p.section >= 0 && p.section <= numberOfSections() && p.row >= 0 &&
                                        p.row <= numberOfRowsInSection(p.section)
                                  : valid(p),
                        "row changes: no row %d in section %d", p.row, p.section);
    // The record is kept for updates() and never trimmed here.
    updates_.push_back(std::move(update));
    if (updateDepth_ > 0)
        pendingReload_ = true;
    else
        reloadData();
}

void TableView::insertSections(std::vector<int> sections, TableViewRowAnimation animation) {
    // Each of these six wrappers differs only in its Kind; the animation is only stored in the
    // record.
    recordUpdate({TableViewUpdate::Kind::InsertSections, std::move(sections), {}, animation});
}
void TableView::deleteSections(std::vector<int> sections, TableViewRowAnimation animation) {
    recordUpdate({TableViewUpdate::Kind::DeleteSections, std::move(sections), {}, animation});
}
void TableView::reloadSections(std::vector<int> sections, TableViewRowAnimation animation) {
    recordUpdate({TableViewUpdate::Kind::ReloadSections, std::move(sections), {}, animation});
}
void TableView::insertRowsAtIndexPaths(std::vector<IndexPath> rows, TableViewRowAnimation animation) {
    recordUpdate({TableViewUpdate::Kind::InsertRows, {}, std::move(rows), animation});
}
void TableView::deleteRowsAtIndexPaths(std::vector<IndexPath> rows, TableViewRowAnimation animation) {
    recordUpdate({TableViewUpdate::Kind::DeleteRows, {}, std::move(rows), animation});
}
void TableView::reloadRowsAtIndexPaths(std::vector<IndexPath> rows, TableViewRowAnimation animation) {
    recordUpdate({TableViewUpdate::Kind::ReloadRows, {}, std::move(rows), animation});
}

void TableView::beginUpdates() {
    // Nesting depth: begin, begin, change, end does nothing, and the second end reloads once.
    ++updateDepth_;
}

void TableView::endUpdates() {
    PLATFORM_ASSERT(updateDepth_ > 0, "endUpdates without beginUpdates");
    // std::exchange clears the pending flag before reloading, so an outer pair with no change does
    // not reload.
    if (--updateDepth_ == 0 && std::exchange(pendingReload_, false)) reloadData();
}

void TableView::setEditing(bool editing, bool animated) {
    (void)animated;
    editing_ = editing;
}

void TableView::deselectRowAtIndexPath(IndexPath p, bool animated) {
    // Clears the selection only for that row, but a cell in sight for the row is deselected either
    // way.
    if (selected_ && *selected_ == p) selected_.reset();
    if (TableViewCell* cell = cellForRowAtIndexPath(p)) cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(IndexPath p, bool animated) {
    if (!loaded_ && !asking_) load();
    if (!valid(p)) return;
    // Clamped to the maximum offset so that a row near the end does not scroll past the content.
    float y = std::min(rowTop(p), maximumContentOffset().y);
    setContentOffset(Point{contentOffset().x, y}, animated);
}

void TableView::scrollToSection(int section, bool animated) {
    if (!loaded_ && !asking_) load();
    if (section < 0 || section >= numberOfSections()) return;
    // sectionTops_ is the header's top, so the header shows at the top of the view; also clamped
    // to 0.
    float y = std::min(sectionTops_[section], maximumContentOffset().y);
    setContentOffset(Point{contentOffset().x, std::max(0.0f, y)}, animated);
}

float TableView::tableCellMargin() const {
    return style_ == TableViewStyle::Grouped ? 10 : 0;
}

void TableView::setTableHeaderView(View* view) {
    // Setting the same view again does nothing.
    if (view == tableHeaderView_.get()) return;
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_.reset(view);
    if (view) addSubview(view);
    // A new header height moves every section top, so a loaded table asks again; an unloaded one
    // reads it on its first load.
    if (loaded_ && !asking_) reloadData();
    setNeedsLayout();
}

View* TableView::headerViewForSection(int section) const {
    return section >= 0 && section < static_cast<int>(headers_.size()) ? headers_[section].get() : nullptr;
}

Rect TableView::rectForHeaderInSection(int section) const {
    if (!headerViewForSection(section)) return Rect{};
    return Rect{{0, sectionTops_[section]}, {bounds().size.width, headerHeights_[section]}};
}

Ref<View> TableView::makeSectionHeader(const std::string& title) const {
    bool plain = style_ == TableViewStyle::Plain;
    // The header and label start with empty frames; placeOverlays sizes both.
    Ref<View> header = makeView<View>(Rect{});
    header->setBackgroundColor(plain ? Color::colorWithRed(0.56f, 0.62f, 0.68f, 0.95f).get()
                                     : Color::clearColor().get());
    Ref<Label> label = makeView<Label>(Rect{});
    label->setText(title);
    label->setFont(Font::boldSystemFontOfSize(plain ? 18 : 17).get());
    label->setTextColor(plain ? Color::whiteColor().get() : Color::colorWithRed(0.3f, 0.34f, 0.42f, 1).get());
    label->setBackgroundColor(Color::clearColor().get());
    label->setOpaque(false);
    // The label is the header's first subview, which placeOverlays relies on when it lays out a
    // table-made header.
    label->setTag(1);
    header->addSubview(label.get());
    return header;
}

// Headers sit at their sections' tops; the table header at the content's top; the index stays along the
// right edge of what is in sight, above everything.
void TableView::placeOverlays() {
    Rect b = bounds();
    if (tableHeaderView_)
        tableHeaderView_->setFrame(Rect{{0, 0}, {b.size.width, tableHeaderView_->frame().size.height}});
    float margin = tableCellMargin();
    for (int s = 0; s < static_cast<int>(headers_.size()); ++s) {
        View* header = headers_[s].get();
        if (!header) continue;
        header->setFrame(rectForHeaderInSection(s));
        // The label is inset 12 plus the margin on each side: a 320-wide plain table gives x 12
        // and width 296, grouped gives x 22 and width 276.
        if (ownHeaders_[s] && !header->subviews().empty())
            header->subviews()[0]->setFrame(Rect{
                {12 + margin, 0}, {std::max(0.0f, b.size.width - 24 - 2 * margin), kSectionHeaderHeight}});
        bringSubviewToFront(header);
    }
    if (indexView_) {
        // Placed in bounds coordinates, which follow the scroll offset, so the index stays in
        // sight.
        indexView_->setFrame(Rect{{b.origin.x + b.size.width - TableViewIndex::kWidth, b.origin.y},
                                  {TableViewIndex::kWidth, b.size.height}});
        bringSubviewToFront(indexView_.get());
    }
}

void TableView::indexTitleTouched(int index) {
    Ref<TableViewDataSource> source = dataSource_.lock();
    // Ignores touches without a source or index, and out-of-range title indexes.
    if (!source || !indexView_ || index < 0 || index >= static_cast<int>(indexView_->titles().size())) return;
    Ref<TableView> keep(this);
    std::string title = indexView_->titles()[index];
    int section = source->tableViewSectionForSectionIndexTitle(this, title, index);
    // A section the table does not have, such as -1, is ignored.
    if (section >= 0 && section < numberOfSections()) scrollToSection(section);
}

bool TableViewIndex::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    setOpaque(false);
    return true;
}

void TableViewIndex::setTitles(std::vector<std::string> titles) {
    titles_ = std::move(titles);
    setNeedsDisplay();
}

float TableViewIndex::lineHeight() const {
    if (titles_.empty()) return kLineHeight;
    // Titles shrink to fit the height: 26 titles in 300 points get about 11.5 each.
    return std::min(kLineHeight, bounds().size.height / static_cast<float>(titles_.size()));
}

int TableViewIndex::titleIndexAtPoint(Point point) const {
    if (titles_.empty()) return -1;
    float line = lineHeight();
    // The titles form a block centred vertically. Example: height 400, 10 titles of 15 give a top
    // of 125, and y 160 picks floor(35/15) = 2.
    float top = (bounds().size.height - line * static_cast<float>(titles_.size())) / 2;
    int index = line > 0 ? static_cast<int>(std::floor((point.y - top) / line)) : 0;
    // Touches above or below the block pick the first or last title.
    return std::clamp(index, 0, static_cast<int>(titles_.size()) - 1);
}

void TableViewIndex::touchAt(const TouchSet& touches) {
    if (touches.empty() || !table_) return;
    int index = titleIndexAtPoint(touches.anyObject()->locationInView(this));
    // Moving within the same title does not scroll again.
    if (index < 0 || index == lastTouched_) return;
    lastTouched_ = index;
    table_->indexTitleTouched(index);
}

void TableViewIndex::touchesBegan(const TouchSet& touches, Event*) {
    // Reset so the first touch of a gesture always scrolls, even on the title touched last time.
    lastTouched_ = -1;
    touchAt(touches);
}

void TableViewIndex::touchesMoved(const TouchSet& touches, Event*) {
    touchAt(touches);
}

void TableViewIndex::touchesEnded(const TouchSet&, Event*) {
    lastTouched_ = -1;
}

void TableViewIndex::touchesCancelled(const TouchSet&, Event*) {
    lastTouched_ = -1;
}

void TableViewIndex::drawRect(Rect) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc || titles_.empty()) return;
    float line = lineHeight();
    // The same layout as titleIndexAtPoint, so drawn titles line up with their touch targets.
    float top = (bounds().size.height - line * static_cast<float>(titles_.size())) / 2;
    // Font size is 80% of the line height, capped at 12: a line of 15 gives 12, a line of 10 gives
    // 8.
    Ref<Font> font = Font::boldSystemFontOfSize(std::min(12.0f, line * 0.8f));
    gc->setFillColor(0.35f, 0.38f, 0.43f, 1);
    gc->setStrokeColor(0.35f, 0.38f, 0.43f, 1);
    float cx = bounds().size.width / 2;
    for (size_t i = 0; i < titles_.size(); ++i) {
        float y = top + line * static_cast<float>(i);
        if (titles_[i] == kTableViewIndexSearch) {
            // A magnifying glass: a ring and a handle.
            float r = line * 0.25f;
            float gx = cx - r * 0.3f, gy = y + line / 2 - r * 0.3f;
            gc->setLineWidth(1.5f);
            gc->beginPath();
            // A full circle, in radians.
            gc->addArc(gx, gy, r, 0, 6.2832f, false);
            gc->strokePath();
            gc->beginPath();
            gc->moveToPoint(gx + r * 0.7f, gy + r * 0.7f);
            gc->addLineToPoint(gx + r * 1.7f, gy + r * 1.7f);
            gc->strokePath();
            continue;
        }
        Size size = sizeWithFont(titles_[i], font.get());
        drawAtPoint(titles_[i], Point{cx - size.width / 2, y + (line - size.height) / 2}, font.get());
    }
}

void TableView::touchTapped(Point point) {
    std::optional<IndexPath> path = indexPathForRowAtPoint(point);
    if (!path) return;
    Ref<TableView> keep(this);
    TableViewCell* cell = cellForRowAtIndexPath(*path);
    // The detail button area is the rightmost 44 points inside the margin: in a 320-wide plain
    // table, x from 276.
    if (cell && cell->accessoryType() == TableViewCellAccessoryType::DetailDisclosureButton &&
        point.x >= bounds().size.width - tableCellMargin() - kAccessoryButtonWidth) {
        if (Ref<TableViewDelegate> delegate = tableDelegate_.lock())
            delegate->tableViewAccessoryButtonTappedForRowWithIndexPath(this, *path);
        return;
    }
    // Goes through the virtual selectRowAtIndexPath, so a subclass override takes part.
    selectRowAtIndexPath(*path);
    // A subclass may refuse the selection (a link in the row took the touch).
    if (selected_ != path) return;
    if (Ref<TableViewDelegate> delegate = tableDelegate_.lock())
        delegate->tableViewDidSelectRowAtIndexPath(this, *path);
}

} // namespace platform
