/*
 * Keeps either a list of titles with a parallel list of arrays, one per section, or no titles and
 * one flat list, and answers the table view from them. The factory methods build these two lists
 * from mixed arguments. listOfSection maps a section number to its array, and the row and object
 * callbacks and the searches use it to reach a section's rows.
 */
#include "uitoolkit/ui/TTSectionedDataSource.h"

#include "uitoolkit/ui/TTTableItem.h"

using platform::IndexPath;
using platform::Ref;
using platform::TableView;
using platform::Value;

Ref<TTSectionedDataSource>
TTSectionedDataSource::dataSourceWithObjects(std::initializer_list<Value> objects) {
    // Example: {"A", x, y, "B", z} gives titles A and B and lists [x, y] and [z].
    std::vector<std::string> titles;
    Value::Array items;
    for (const Value& object : objects) {
        if (object.isString()) {
            titles.push_back(object.asString());
            items.push_back(Value::array());
        } else if (!items.empty()) {
            items.back().append(object);
        }
    }
    return dataSourceWithItems(items, std::move(titles));
}

Ref<TTSectionedDataSource>
TTSectionedDataSource::dataSourceWithArrays(std::initializer_list<Value> arguments) {
    std::vector<std::string> titles;
    Value::Array items;
    for (const Value& argument : arguments) {
        // Titles and lists are counted apart and need not match: {"A", list, "B"} gives two
        // sections, the second with no rows.
        if (argument.isString())
            titles.push_back(argument.asString());
        else
            items.push_back(argument);
    }
    return dataSourceWithItems(items, std::move(titles));
}

Ref<TTSectionedDataSource>
TTSectionedDataSource::dataSourceWithItems(const Value::Array& items,
                                           std::optional<std::vector<std::string>> sections) {
    auto source = platform::make<TTSectionedDataSource>();
    source->initWithItems(items, std::move(sections));
    return source;
}

bool TTSectionedDataSource::initWithItems(const Value::Array& items,
                                          std::optional<std::vector<std::string>> sections) {
    items_ = items;
    sections_ = std::move(sections);
    return true;
}

Value::Array* TTSectionedDataSource::listOfSection(int section) {
    // Without titles every section number, even one out of range, gives the flat list.
    if (!sections_) return &items_;
    if (section < 0 || static_cast<size_t>(section) >= items_.size()) return nullptr;
    return items_[section].mutableArray();
}

const Value::Array* TTSectionedDataSource::listOfSection(int section) const {
    // Shares the lookup; the cast only drops const to call it, and nothing is changed.
    return const_cast<TTSectionedDataSource*>(this)->listOfSection(section);
}

int TTSectionedDataSource::numberOfSectionsInTableView(TableView*) {
    // Counts titles, not lists; an empty title list gives 0 sections.
    return sections_ ? static_cast<int>(sections_->size()) : 1;
}

int TTSectionedDataSource::tableViewNumberOfRowsInSection(TableView*, int section) {
    const Value::Array* list = listOfSection(section);
    // A section with no list gets 0 rows.
    return list ? static_cast<int>(list->size()) : 0;
}

std::optional<std::string> TTSectionedDataSource::tableViewTitleForHeaderInSection(TableView*, int section) {
    if (!titled() || section < 0 || static_cast<size_t>(section) >= sections_->size()) return std::nullopt;
    return (*sections_)[section];
}

Value TTSectionedDataSource::tableViewObjectForRowAtIndexPath(TableView*, IndexPath indexPath) {
    const Value::Array* list = listOfSection(indexPath.section);
    // Any index path outside the lists gives an empty Value.
    if (!list || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= list->size()) return Value();
    return (*list)[indexPath.row];
}

std::optional<IndexPath> TTSectionedDataSource::tableViewIndexPathForObject(TableView*, const Value& object) {
    // Searches in section order by Value equality and answers the first match.
    int sections = sections_ ? static_cast<int>(items_.size()) : 1;
    for (int s = 0; s < sections; ++s) {
        const Value::Array* list = listOfSection(s);
        if (!list) continue;
        for (size_t r = 0; r < list->size(); ++r)
            if ((*list)[r] == object) return IndexPath{sections_ ? s : 0, static_cast<int>(r)};
    }
    return std::nullopt;
}

std::optional<IndexPath>
TTSectionedDataSource::indexPathOfItemWithUserInfo(const platform::Object* userInfo) const {
    int sections = titled() ? static_cast<int>(items_.size()) : 1;
    for (int s = 0; s < sections; ++s) {
        const Value::Array* list = titled() ? listOfSection(s) : &items_;
        if (!list) continue;
        for (size_t r = 0; r < list->size(); ++r) {
            Ref<TTTableItem> item = (*list)[r].objectAs<TTTableItem>();
            // Matches the item's userInfo by pointer identity; elements that yield no TTTableItem
            // are skipped.
            if (item && item->userInfo() == userInfo) return IndexPath{s, static_cast<int>(r)};
        }
    }
    return std::nullopt;
}

// The section goes whenever its list empties, whatever `andSectionIfEmpty` says: callers read only the
// answer, and a titled section without rows would show a header over nothing.
bool TTSectionedDataSource::removeItemAtIndexPath(IndexPath indexPath, bool) {
    if (titled()) {
        if (indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= sections_->size())
            return false;
        Value::Array* list = listOfSection(indexPath.section);
        if (!list || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= list->size()) return false;
        list->erase(list->begin() + indexPath.row);
        // A row removed from a section that still has rows answers false, just as a failed removal
        // does.
        if (!list->empty()) return false;
        // Title and list are erased at the same index so the two lists stay paired.
        sections_->erase(sections_->begin() + indexPath.section);
        items_.erase(items_.begin() + indexPath.section);
        return true;
    }
    // Without titles only section 0 holds rows; the answer is false even when a row goes.
    if (indexPath.section == 0 && indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < items_.size())
        items_.erase(items_.begin() + indexPath.row);
    return false;
}
