// The rows of the thumbnail grid: each row is the photo that begins it, as many photos to a row as the
// screen's width holds, and a last "Load More Photos..." row while the source has more than it loaded.
// The model is the photo source. Main thread only.
#pragma once

#include "uitoolkit/ui/TTPhotoSource.h"
#include "uitoolkit/ui/TTTableViewDataSource.h"
#include "uitoolkit/ui/TTThumbsTableViewCell.h"

class TTThumbsDataSource : public TTTableViewDataSource,
                           public TTTableViewDataSourceWillInsertObject,
                           public TTTableViewDataSourceWillRemoveObject {
public:
    static constexpr float kRowHeight = 79;

    bool initWithPhotoSource(TTPhotoSource* source, TTThumbsTableViewCellDelegate* delegate);

    TTModel* model() const override { return photoSource_.get(); }
    TTPhotoSource* photoSource() const { return photoSource_.get(); }
    void setPhotoSource(TTPhotoSource* source) { photoSource_.reset(source); }
    // Not owned; handed to every cell.
    TTThumbsTableViewCellDelegate* delegate() const { return delegate_; }
    void setDelegate(TTThumbsTableViewCellDelegate* delegate) { delegate_ = delegate; }

    // Thumbnails to a row for the screen's width in the current orientation; at least one.
    int columnCount() const;
    bool hasMoreToLoad() const;

    int tableViewNumberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::Value tableViewObjectForRowAtIndexPath(platform::TableView* tableView,
                                                     platform::IndexPath indexPath) override;
    platform::Class* tableViewCellClassForObject(platform::TableView* tableView,
                                                 const platform::Value& object) override;
    void tableViewCellWillAppearAtIndexPath(platform::TableView* tableView, platform::TableViewCell* cell,
                                            platform::IndexPath indexPath) override;
    // No row animations: the table reloads.
    std::optional<platform::IndexPath> tableViewWillInsertObject(platform::TableView*, const platform::Value&,
                                                                 platform::IndexPath) override {
        return std::nullopt;
    }
    std::optional<platform::IndexPath> tableViewWillRemoveObject(platform::TableView*, const platform::Value&,
                                                                 platform::IndexPath) override {
        return std::nullopt;
    }

    std::string titleForEmpty() override;
    std::string subtitleForEmpty() override;
    std::string subtitleForError(platform::Error* error) override;
    platform::Ref<platform::Image> imageForError(platform::Error* error) override;

    // Defines "TTThumbsTableViewCell" in the class registry (again after a test removed it).
    static platform::Class* registerCellClass();

private:
    platform::Ref<TTPhotoSource> photoSource_;
    TTThumbsTableViewCellDelegate* delegate_ = nullptr;
};
