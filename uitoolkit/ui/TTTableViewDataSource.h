// Table data sources: they answer a platform table's questions (sections, rows, cells, the section index)
// for a table of objects, most often table items, and stand between a table controller and a model. A data
// source without a model is its own model, one that is always loaded, so a controller never waits on it.
//
// Objects are Values: a table item (or any other object) held in the Value, or a text. A row's cell class
// is named by the item-to-cell table and looked up in the class registry; cells are made or reused by that
// name. A cell class that answers "setObject:" (the toolkit's table cells) is given the row's object.
//
// Main thread only. The table view is not owned.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Value.h"
#include "platform/net/Error.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"
#include "uitoolkit/network/TTModel.h"

class TTTableViewDataSource : public TTModel, public platform::TableViewDataSource {
public:
    // The model when one is set, else the data source itself.
    virtual TTModel* model() const;
    void setModel(TTModel* model) { model_.reset(model); }

    // The object of a row; null when there is none.
    virtual platform::Value tableViewObjectForRowAtIndexPath(platform::TableView* tableView,
                                                             platform::IndexPath indexPath);
    // Where the object is; none when it is not listed.
    virtual std::optional<platform::IndexPath> tableViewIndexPathForObject(platform::TableView* tableView,
                                                                           const platform::Value& object);
    // The class named by cellClassNameForObject; null when the registry does not know it.
    virtual platform::Class* tableViewCellClassForObject(platform::TableView* tableView,
                                                         const platform::Value& object);
    // A text item's text; any other object's description.
    virtual std::string tableViewLabelForObject(platform::TableView* tableView,
                                                const platform::Value& object);
    // Called after each cell is filled.
    virtual void tableViewCellWillAppearAtIndexPath(platform::TableView* tableView,
                                                    platform::TableViewCell* cell,
                                                    platform::IndexPath indexPath);
    // Called by the table controller once its model has loaded.
    virtual void tableViewDidLoadModel(platform::TableView* tableView);
    // Search data sources filter here.
    virtual void search(const std::string& text);

    virtual std::string titleForLoading(bool reloading);
    // Empty: none.
    virtual std::string titleForEmpty();
    virtual std::string subtitleForEmpty();
    virtual platform::Ref<platform::Image> imageForEmpty();
    virtual std::string titleForError(platform::Error* error);
    virtual std::string subtitleForError(platform::Error* error);
    virtual platform::Ref<platform::Image> imageForError(platform::Error* error);

    // The section index titles: the search glyph first when `search`, "A" to "Z", then "#" when `summary`.
    static std::vector<std::string> lettersForSectionsWithSearch(bool search, bool summary);
    // The registry name of the cell class that shows the object (the item-to-cell table).
    static std::string_view cellClassNameForObject(const platform::Value& object);

    // The platform table's questions.
    int tableViewNumberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::Ref<platform::TableViewCell>
    tableViewCellForRowAtIndexPath(platform::TableView* tableView, platform::IndexPath indexPath) override;
    // Index 0 of a table with a header view shows the header and answers -1; else the first section whose
    // title begins with the title's first character; else the index, kept below the section count.
    int tableViewSectionForSectionIndexTitle(platform::TableView* tableView, const std::string& title,
                                             int index) override;

private:
    platform::Ref<TTModel> model_;
};

// The optional answers a table controller asks for only where a data source gives them: the index path
// at which the change is to be shown, or none to reload the table instead.
class TTTableViewDataSourceWillUpdateObject {
public:
    virtual ~TTTableViewDataSourceWillUpdateObject() = default;
    virtual std::optional<platform::IndexPath> tableViewWillUpdateObject(platform::TableView* tableView,
                                                                         const platform::Value& object,
                                                                         platform::IndexPath indexPath) = 0;
};
class TTTableViewDataSourceWillInsertObject {
public:
    virtual ~TTTableViewDataSourceWillInsertObject() = default;
    virtual std::optional<platform::IndexPath> tableViewWillInsertObject(platform::TableView* tableView,
                                                                         const platform::Value& object,
                                                                         platform::IndexPath indexPath) = 0;
};
class TTTableViewDataSourceWillRemoveObject {
public:
    virtual ~TTTableViewDataSourceWillRemoveObject() = default;
    virtual std::optional<platform::IndexPath> tableViewWillRemoveObject(platform::TableView* tableView,
                                                                         const platform::Value& object,
                                                                         platform::IndexPath indexPath) = 0;
};

// Stands in while nothing is loaded: its model is always itself, loading and never loaded.
class TTTableViewInterstitialDataSource : public TTTableViewDataSource {
public:
    TTModel* model() const override { return const_cast<TTTableViewInterstitialDataSource*>(this); }
    bool isLoaded() const override { return false; }
    bool isLoading() const override { return true; }
};
