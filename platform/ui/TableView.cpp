#include "platform/ui/TableView.h"

#include <algorithm>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Color.h"

namespace platform {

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
    setBackgroundColor(style == TableViewStyle::Plain ? Color::whiteColor().get()
                                                      : Color::colorWithRed(0.77f, 0.8f, 0.84f, 1).get());
    return true;
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    if (style == separatorStyle_) return;
    separatorStyle_ = style;
    for (auto& [path, cell] : visible_)
        cell->setNeedsDisplay();
}

void TableView::setRowHeight(float height) {
    rowHeight_ = std::max(0.0f, height);
    if (loaded_) reloadData();
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
    dataSource_ = dataSource;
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
    Ref<TableView> keep(this);
    load();
    tile();
}

void TableView::load() {
    loaded_ = true;
    for (auto& [path, cell] : visible_) {
        cell->removeFromSuperview();
        if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
    }
    visible_.clear();
    rows_.clear();
    sectionTops_.clear();
    Ref<TableViewDataSource> source = dataSource_.lock();
    Ref<TableViewDelegate> delegate = tableDelegate_.lock();
    asking_ = true;
    try {
        int sections = source ? std::max(0, source->numberOfSectionsInTableView(this)) : 0;
        float top = 0;
        for (int s = 0; s < sections; ++s) {
            sectionTops_.push_back(top);
            int count = std::max(0, source->tableViewNumberOfRowsInSection(this, s));
            std::vector<float> heights(count);
            for (int r = 0; r < count; ++r) {
                float h =
                    delegate ? delegate->tableViewHeightForRowAtIndexPath(this, IndexPath{s, r}) : rowHeight_;
                heights[r] = std::max(0.0f, h);
                top += heights[r];
            }
            rows_.push_back(std::move(heights));
        }
        asking_ = false;
        setContentSize(Size{bounds().size.width, top});
    } catch (...) {
        asking_ = false;
        throw;
    }
    if (selected_ && !valid(*selected_)) selected_.reset();
    Point offset = contentOffset(), limit = maximumContentOffset();
    if (offset.y > limit.y) setContentOffset(Point{offset.x, limit.y});
}

int TableView::numberOfRowsInSection(int section) const {
    return section >= 0 && section < numberOfSections() ? static_cast<int>(rows_[section].size()) : 0;
}

bool TableView::valid(IndexPath p) const {
    return p.section >= 0 && p.section < numberOfSections() && p.row >= 0 &&
           p.row < static_cast<int>(rows_[p.section].size());
}

float TableView::rowTop(IndexPath p) const {
    float top = sectionTops_[p.section];
    const std::vector<float>& heights = rows_[p.section];
    for (int r = 0; r < p.row; ++r)
        top += heights[r];
    return top;
}

Rect TableView::rectForRowAtIndexPath(IndexPath p) const {
    if (!valid(p)) return Rect{};
    return Rect{{0, rowTop(p)}, {bounds().size.width, rows_[p.section][p.row]}};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
    if (point.x < 0 || point.x >= bounds().size.width) return std::nullopt;
    for (int s = 0; s < numberOfSections(); ++s) {
        float top = sectionTops_[s];
        for (int r = 0; r < static_cast<int>(rows_[s].size()); ++r) {
            float h = rows_[s][r];
            if (point.y >= top && point.y < top + h) return IndexPath{s, r};
            top += h;
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (auto& [path, shown] : visible_)
        if (shown.get() == cell) return path;
    return std::nullopt;
}

TableViewCell* TableView::cellForRowAtIndexPath(IndexPath p) const {
    auto it = visible_.find(p);
    return it == visible_.end() ? nullptr : it->second.get();
}

std::vector<TableViewCell*> TableView::visibleCells() const {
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
    float top = b.origin.y, bottom = b.origin.y + b.size.height;
    // Rows in sight, top first.
    std::vector<IndexPath> wanted;
    for (int s = 0; s < numberOfSections(); ++s) {
        float y = sectionTops_[s];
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
            if (!source) break;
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
            cell->setSelected(selected_ && *selected_ == p);
            insertSubview(cell.get(), 0);
        }
        cell->setFrame(rectForRowAtIndexPath(p));
    }
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (asking_) return;
    if (!loaded_) load();
    if (contentSize().width != bounds().size.width)
        setContentSize(Size{bounds().size.width, contentSize().height});
    tile();
}

void TableView::contentOffsetChanged() {
    if (loaded_) tile();
}

void TableView::selectRowAtIndexPath(IndexPath p, bool animated) {
    if (!loaded_ && !asking_) load();
    if (!valid(p)) return;
    if (selected_ && *selected_ != p) deselectRowAtIndexPath(*selected_, animated);
    selected_ = p;
    if (TableViewCell* cell = cellForRowAtIndexPath(p)) cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath p, bool animated) {
    if (selected_ && *selected_ == p) selected_.reset();
    if (TableViewCell* cell = cellForRowAtIndexPath(p)) cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(IndexPath p, bool animated) {
    if (!loaded_ && !asking_) load();
    if (!valid(p)) return;
    float y = std::min(rowTop(p), maximumContentOffset().y);
    setContentOffset(Point{contentOffset().x, y}, animated);
}

void TableView::touchTapped(Point point) {
    std::optional<IndexPath> path = indexPathForRowAtPoint(point);
    if (!path) return;
    Ref<TableView> keep(this);
    selectRowAtIndexPath(*path);
    if (Ref<TableViewDelegate> delegate = tableDelegate_.lock())
        delegate->tableViewDidSelectRowAtIndexPath(this, *path);
}

} // namespace platform
