/*
 * Lays a photo source out as table rows of thumbnails. The row count and each row's object come
 * from the source's highest loaded index and from columnCount(), which follows the current screen
 * width. A row's object is its first photo, and the cell fills its other places from that photo's
 * index. An extra last row carries a load-more button while the source reports more photos than it
 * has loaded. Photo rows use a registered TTThumbsTableViewCell class, which receives the delegate
 * and the column count as each cell appears.
 */
#include "uitoolkit/ui/TTThumbsDataSource.h"

#include <cmath>

#include "platform/ui/TableViewCellClass.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTTableSubtitleItem.h"

using platform::IndexPath;
using platform::TableView;
using platform::Value;

namespace {

// Fills each "%@" in turn.
std::string fillIn(std::string format, std::initializer_list<std::string> values) {
    // Because from skips past each inserted value, a value containing "%@" is never filled again;
    // surplus values are ignored and surplus markers stay, e.g. "Showing %@ of %@ Photos" with
    // {"12", "40"} gives "Showing 12 of 40 Photos".
    size_t from = 0;
    for (const std::string& value : values) {
        size_t at = format.find("%@", from);
        if (at == std::string::npos) break;
        format.replace(at, 2, value);
        from = at + value.size();
    }
    return format;
}

float thumbsRowHeight(TableView* tableView, const Value&) {
    // Every thumbnail row takes the table's row height, or kRowHeight when no table is given.
    return tableView ? tableView->rowHeight() : TTThumbsDataSource::kRowHeight;
}

} // namespace

bool TTThumbsDataSource::initWithPhotoSource(TTPhotoSource* source, TTThumbsTableViewCellDelegate* delegate) {
    photoSource_.reset(source);
    delegate_ = delegate;
    return true;
}

int TTThumbsDataSource::columnCount() const {
    float width = TTScreenBounds().size.width;
    // Narrow screens would give no column, and rows divide by it.
    return std::max(1, int(std::lround((width - 8) / 79)));
}

bool TTThumbsDataSource::hasMoreToLoad() const {
    // Here maxPhotoIndex plus one is the count already loaded.
    return photoSource_ && photoSource_->maxPhotoIndex() + 1 < photoSource_->numberOfPhotos();
}

int TTThumbsDataSource::tableViewNumberOfRowsInSection(TableView*, int) {
    // A negative maxPhotoIndex means nothing is loaded: there are no rows, not even the load-more
    // row.
    if (!photoSource_ || photoSource_->maxPhotoIndex() < 0) return 0;
    int loaded = photoSource_->maxPhotoIndex() + 1;
    int columns = columnCount();
    // Ceiling division gives the photo rows, plus one load-more row; for example, 10 loaded photos
    // over 4 columns give 3 rows, or 4 when more remain.
    return (loaded + columns - 1) / columns + (hasMoreToLoad() ? 1 : 0);
}

Value TTThumbsDataSource::tableViewObjectForRowAtIndexPath(TableView* tableView, IndexPath indexPath) {
    if (!photoSource_) return Value();
    // The last row is the load-more item only while more remain to load; otherwise it is an
    // ordinary photo row.
    if (hasMoreToLoad() && indexPath.row == tableViewNumberOfRowsInSection(tableView, 0) - 1) {
        std::string loaded = TTFormatInteger(photoSource_->maxPhotoIndex() + 1);
        int total = photoSource_->numberOfPhotos();
        // A total of -1 selects the wording that shows only the loaded count.
        std::string subtitle = total == -1 ? fillIn(TTLocalizedString("Showing %@ Photos", ""), {loaded})
                                           : fillIn(TTLocalizedString("Showing %@ of %@ Photos", ""),
                                                    {loaded, TTFormatInteger(total)});
        return Value(TTTableMoreButton::itemWithText(TTLocalizedString("Load More Photos...", ""), subtitle));
    }
    // Row 2 with 4 columns, for example, is photo 8.
    return Value(photoSource_->photoAtIndex(columnCount() * indexPath.row));
}

platform::Class* TTThumbsDataSource::registerCellClass() {
    if (platform::Class* known = platform::ClassRegistry::shared().classNamed("TTThumbsTableViewCell"))
        return known;
    // The base classes are registered first so the TTTableViewCell base can be found; the new
    // class maps setObject: to the base setter and sizes its rows with thumbsRowHeight.
    TTTableViewCell::registerCellClasses();
    platform::Class* base = platform::ClassRegistry::shared().classNamed("TTTableViewCell");
    return platform::defineCellClass<TTThumbsTableViewCell>("TTThumbsTableViewCell", base, &thumbsRowHeight)
        .method("setObject:", &TTTableViewCell::setObjectValue)
        .get();
}

platform::Class* TTThumbsDataSource::tableViewCellClassForObject(TableView* tableView, const Value& object) {
    // Only photos get the thumbnail row class; the load-more item and any other object get the
    // base's choice.
    if (object.objectAs<TTPhoto>()) return registerCellClass();
    return TTTableViewDataSource::tableViewCellClassForObject(tableView, object);
}

void TTThumbsDataSource::tableViewCellWillAppearAtIndexPath(TableView*, platform::TableViewCell* cell,
                                                            IndexPath) {
    if (auto* thumbs = dynamic_cast<TTThumbsTableViewCell*>(cell)) {
        // The column count is sent again on every appearance, so reused cells follow a changed
        // screen width.
        thumbs->setDelegate(delegate_);
        thumbs->setColumnCount(columnCount());
    }
}

std::string TTThumbsDataSource::titleForEmpty() {
    return TTLocalizedString("No Photos", "");
}

std::string TTThumbsDataSource::subtitleForEmpty() {
    return TTLocalizedString("This photo set contains no photos.", "");
}

std::string TTThumbsDataSource::subtitleForError(platform::Error*) {
    return TTLocalizedString("Unable to load this photo set.", "");
}

platform::Ref<platform::Image> TTThumbsDataSource::imageForError(platform::Error*) {
    return TTURLCache::sharedCache()->imageForURL("bundle://Zodov20.bundle/images/photoDefault.png");
}
