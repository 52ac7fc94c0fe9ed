// A data source of one flat list of objects, in one section.
#pragma once

#include <initializer_list>

#include "uitoolkit/ui/TTTableViewDataSource.h"

class TTListDataSource : public TTTableViewDataSource {
public:
    static platform::Ref<TTListDataSource>
    dataSourceWithObjects(std::initializer_list<platform::Value> objects);
    static platform::Ref<TTListDataSource> dataSourceWithItems(const platform::Value::Array& items);
    // Keeps a copy of the list.
    bool initWithItems(const platform::Value::Array& items);

    platform::Value::Array& items() { return items_; }
    const platform::Value::Array& items() const { return items_; }

    // The first item whose userInfo is that very object, in section 0; none when no item has it.
    std::optional<platform::IndexPath> indexPathOfItemWithUserInfo(const platform::Object* userInfo) const;

    int tableViewNumberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::Value tableViewObjectForRowAtIndexPath(platform::TableView* tableView,
                                                     platform::IndexPath indexPath) override;
    std::optional<platform::IndexPath> tableViewIndexPathForObject(platform::TableView* tableView,
                                                                   const platform::Value& object) override;

private:
    platform::Value::Array items_;
};
