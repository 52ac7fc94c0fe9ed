/*
 * Serves one array of values as a single-section table. The row count is the array size, and row i
 * is element i. Lookups scan from the front, so duplicates resolve to the first match.
 */
#include "uitoolkit/ui/TTListDataSource.h"

#include "uitoolkit/ui/TTTableItem.h"

using platform::IndexPath;
using platform::Ref;
using platform::TableView;
using platform::Value;

Ref<TTListDataSource> TTListDataSource::dataSourceWithObjects(std::initializer_list<Value> objects) {
    return dataSourceWithItems(Value::Array(objects));
}

Ref<TTListDataSource> TTListDataSource::dataSourceWithItems(const Value::Array& items) {
    auto source = platform::make<TTListDataSource>();
    source->initWithItems(items);
    return source;
}

bool TTListDataSource::initWithItems(const Value::Array& items) {
    items_ = items;
    return true;
}

std::optional<IndexPath>
TTListDataSource::indexPathOfItemWithUserInfo(const platform::Object* userInfo) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        Ref<TTTableItem> item = items_[i].objectAs<TTTableItem>();
        // Compares the userInfo pointer itself, not its contents. Elements that are not
        // TTTableItem are skipped.
        if (item && item->userInfo() == userInfo) return IndexPath{0, static_cast<int>(i)};
    }
    return std::nullopt;
}

int TTListDataSource::tableViewNumberOfRowsInSection(TableView*, int) {
    return static_cast<int>(items_.size());
}

Value TTListDataSource::tableViewObjectForRowAtIndexPath(TableView*, IndexPath indexPath) {
    // Negative or out-of-range rows give an empty Value instead of indexing past the array.
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= items_.size()) return Value();
    return items_[indexPath.row];
}

std::optional<IndexPath> TTListDataSource::tableViewIndexPathForObject(TableView*, const Value& object) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == object) return IndexPath{0, static_cast<int>(i)};
    return std::nullopt;
}
