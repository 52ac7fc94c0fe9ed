// A data source of titled sections, each with its list; or, without titles, one flat list in one section.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "uitoolkit/ui/TTTableViewDataSource.h"

class TTSectionedDataSource : public TTTableViewDataSource {
public:
    // A text starts a section (its title) and the objects after it fill it; objects before the first text
    // are dropped.
    static platform::Ref<TTSectionedDataSource>
    dataSourceWithObjects(std::initializer_list<platform::Value> objects);
    // Texts are titles and arrays are sections' lists, each appended in order.
    static platform::Ref<TTSectionedDataSource>
    dataSourceWithArrays(std::initializer_list<platform::Value> arguments);
    // `items` holds one array per title when `sections` is given, else the objects themselves.
    static platform::Ref<TTSectionedDataSource>
    dataSourceWithItems(const platform::Value::Array& items,
                        std::optional<std::vector<std::string>> sections);
    bool initWithItems(const platform::Value::Array& items, std::optional<std::vector<std::string>> sections);

    // None: a table without sections.
    std::optional<std::vector<std::string>>& sections() { return sections_; }
    const std::optional<std::vector<std::string>>& sections() const { return sections_; }
    // One array per section when there are titles; else the objects.
    platform::Value::Array& items() { return items_; }
    const platform::Value::Array& items() const { return items_; }

    std::optional<platform::IndexPath> indexPathOfItemWithUserInfo(const platform::Object* userInfo) const;
    // Removes the row; when that empties a titled section, the section goes too (its title and its list)
    // and the answer is true. An index path outside the lists changes nothing and answers false.
    bool removeItemAtIndexPath(platform::IndexPath indexPath, bool andSectionIfEmpty = false);

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int tableViewNumberOfRowsInSection(platform::TableView* tableView, int section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(platform::TableView* tableView,
                                                                int section) override;
    platform::Value tableViewObjectForRowAtIndexPath(platform::TableView* tableView,
                                                     platform::IndexPath indexPath) override;
    std::optional<platform::IndexPath> tableViewIndexPathForObject(platform::TableView* tableView,
                                                                   const platform::Value& object) override;

private:
    bool titled() const { return sections_ && !sections_->empty(); }
    // The list of a section (the flat list without titles); null outside.
    platform::Value::Array* listOfSection(int section);
    const platform::Value::Array* listOfSection(int section) const;

    std::optional<std::vector<std::string>> sections_;
    platform::Value::Array items_;
};
