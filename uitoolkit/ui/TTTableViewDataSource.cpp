/*
 * Gives a data source its default answers: no rows and no objects, a cell class picked from the
 * object's type and looked up in the class registry, and the texts and images for the loading,
 * empty and error states. A row's cell comes from asking for the row's object, naming that
 * object's cell class, and reusing a queued cell of that name (with its indicators stopped) or
 * making a new one. The cell then gets the object through "setObject:" when its class answers it,
 * and tableViewCellWillAppearAtIndexPath runs last. Section index titles are mapped to sections by
 * matching first characters against the section header titles.
 */
#include "uitoolkit/ui/TTTableViewDataSource.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCellClass.h"
#include "uitoolkit/ui/TTTableViewCell.h"
#include "platform/ui/TextView.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/style/TTStyledText.h"
#include "uitoolkit/ui/TTTableActivityItem.h"
#include "uitoolkit/ui/TTTableControlItem.h"
#include "uitoolkit/ui/TTTableImageItem.h"
#include "uitoolkit/ui/TTTableMessageItem.h"
#include "uitoolkit/ui/TTTableStyledTextItem.h"
#include "uitoolkit/ui/TTTableSubtitleItem.h"
#include "uitoolkit/ui/TTTableTextItem.h"

using platform::Class;
using platform::ClassRegistry;
using platform::IndexPath;
using platform::Object;
using platform::Ref;
using platform::TableView;
using platform::TableViewCell;
using platform::Value;

namespace {

// An object of a toolkit class this library does not see: by the registry when it knows the class, else
// by the object's own class name.
bool isKindOfNamedClass(const Object* object, std::string_view name) {
    // A null object belongs to no class.
    if (!object) return false;
    // When the registry knows the class, its isInstance answer is final, so subclasses match too;
    // only an unknown name falls back to the exact class-name comparison, which a subclass would
    // not pass.
    if (Class* cls = ClassRegistry::shared().classNamed(name)) return cls->isInstance(object);
    return object->className() == name;
}

// Reused cells may still hold running indicators of their previous row.
void stopIndicators(TableViewCell* cell) {
    // Only one level down: indicators are searched for among the subviews of each content subview,
    // not in the content view itself and not any deeper.
    for (const Ref<platform::View>& view : cell->contentView()->subviews()) {
        // Image views are skipped and their subviews are left alone.
        if (dynamic_cast<platform::ImageView*>(view.get())) continue;
        for (const Ref<platform::View>& inner : view->subviews())
            if (auto* indicator = dynamic_cast<platform::ActivityIndicatorView*>(inner.get())) {
                // Stopped and hidden so a reused cell does not show a spinner left over from the
                // row it showed before.
                indicator->stopAnimating();
                indicator->setHidden(true);
            }
    }
}

// The first character (one UTF-8 sequence) of the text.
std::string_view firstCharacter(std::string_view text) {
    if (text.empty()) return text;
    // UTF-8 continuation bytes have their top two bits set to 10, so n walks past them; for
    // "Élan", which starts with 0xC3 0x89, n becomes 2 and the result is "É".
    size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        ++n;
    return text.substr(0, n);
}

} // namespace

TTModel* TTTableViewDataSource::model() const {
    // A data source with no model set answers itself; the const_cast lets the const getter return
    // a mutable model.
    return model_ ? model_.get() : const_cast<TTTableViewDataSource*>(this);
}

Value TTTableViewDataSource::tableViewObjectForRowAtIndexPath(TableView*, IndexPath) {
    // The base lists no objects, so every row's object is an empty Value, which
    // cellClassNameForObject maps to "TTTableViewCell".
    return Value();
}

std::optional<IndexPath> TTTableViewDataSource::tableViewIndexPathForObject(TableView*, const Value&) {
    return std::nullopt;
}

std::string_view TTTableViewDataSource::cellClassNameForObject(const Value& object) {
    // A text or an empty Value holds no object, so every cast below fails and the result is
    // "TTTableViewCell".
    Ref<Object> o = object.isObject() ? object.object() : nullptr;
    if (auto* item = dynamic_cast<TTTableItem*>(o.get())) {
        // Subclasses before their bases.
        if (dynamic_cast<TTTableMoreButton*>(item)) return "TTTableMoreButtonCell";
        if (dynamic_cast<TTTableSubtextItem*>(item)) return "TTTableSubtextItemCell";
        if (dynamic_cast<TTTableRightCaptionItem*>(item)) return "TTTableRightCaptionItemCell";
        if (dynamic_cast<TTTableCaptionItem*>(item)) return "TTTableCaptionItemCell";
        if (dynamic_cast<TTTableSubtitleItem*>(item)) return "TTTableSubtitleItemCell";
        if (dynamic_cast<TTTableMessageItem*>(item)) return "TTTableMessageItemCell";
        if (dynamic_cast<TTTableImageItem*>(item)) return "TTTableImageItemCell";
        if (dynamic_cast<TTTableStyledTextItem*>(item)) return "TTStyledTextTableItemCell";
        if (dynamic_cast<TTTableActivityItem*>(item)) return "TTTableActivityItemCell";
        if (dynamic_cast<TTTableControlItem*>(item)) return "TTTableControlCell";
        if (dynamic_cast<TTTableViewItem*>(item)) return "TTTableFlushViewCell";
        // Any other table item gets the text item cell.
        return "TTTableTextItemCell";
    }
    if (dynamic_cast<TTStyledText*>(o.get())) return "TTStyledTextTableCell";
    // Controls, text views and objects of the class named "TTTextEditor" share the control cell;
    // the editor is matched by name through isKindOfNamedClass.
    if (dynamic_cast<platform::Control*>(o.get()) || dynamic_cast<platform::TextView*>(o.get()) ||
        isKindOfNamedClass(o.get(), "TTTextEditor"))
        return "TTTableControlCell";
    // Tested after controls and text views, so only the remaining views reach the flush cell.
    if (dynamic_cast<platform::View*>(o.get())) return "TTTableFlushViewCell";
    return "TTTableViewCell";
}

Class* TTTableViewDataSource::tableViewCellClassForObject(TableView*, const Value& object) {
    // The toolkit cell classes are registered before the lookup so that the names above can
    // resolve; a name that is still unknown gives null.
    TTTableViewCell::registerCellClasses();
    return ClassRegistry::shared().classNamed(cellClassNameForObject(object));
}

std::string TTTableViewDataSource::tableViewLabelForObject(TableView*, const Value& object) {
    // Tried in order: a text item's text, then a string's own text, then the Value's description.
    if (auto item = object.objectAs<TTTableTextItem>()) return item->text();
    if (object.isString()) return object.asString();
    return object.description();
}

void TTTableViewDataSource::tableViewCellWillAppearAtIndexPath(TableView*, TableViewCell*, IndexPath) {}

void TTTableViewDataSource::tableViewDidLoadModel(TableView*) {}

void TTTableViewDataSource::search(const std::string&) {}

std::string TTTableViewDataSource::titleForLoading(bool reloading) {
    return TTLocalizedString(reloading ? "Updating..." : "Loading...", "");
}

std::string TTTableViewDataSource::titleForEmpty() {
    return {};
}

std::string TTTableViewDataSource::subtitleForEmpty() {
    return {};
}

Ref<platform::Image> TTTableViewDataSource::imageForEmpty() {
    // The empty state uses the error image, asked for with no error; in the base class both are
    // null.
    return imageForError(nullptr);
}

std::string TTTableViewDataSource::titleForError(platform::Error* error) {
    return TTDescriptionForError(error);
}

std::string TTTableViewDataSource::subtitleForError(platform::Error*) {
    return TTLocalizedString("Sorry, there was an error.", "");
}

Ref<platform::Image> TTTableViewDataSource::imageForError(platform::Error*) {
    return nullptr;
}

std::vector<std::string> TTTableViewDataSource::lettersForSectionsWithSearch(bool search, bool summary) {
    std::vector<std::string> titles;
    // At most 1 + 26 + 1 titles: with both search and summary there are 28, with neither there are
    // 26.
    if (search) titles.push_back(platform::kTableViewIndexSearch);
    for (char c = 'A'; c <= 'Z'; ++c)
        titles.push_back(std::string(1, c));
    if (summary) titles.push_back("#");
    return titles;
}

int TTTableViewDataSource::tableViewNumberOfRowsInSection(TableView*, int) {
    return 0;
}

Ref<TableViewCell> TTTableViewDataSource::tableViewCellForRowAtIndexPath(TableView* tableView,
                                                                         IndexPath indexPath) {
    Value object = tableViewObjectForRowAtIndexPath(tableView, indexPath);
    Class* cellClass = tableViewCellClassForObject(tableView, object);
    // An unregistered name is logged and the row falls back to a platform-defined plain cell
    // class, so there is always a class to use.
    if (!cellClass) {
        platform::log("TTTableViewDataSource: no cell class named %s; the row gets a plain cell",
                      std::string(cellClassNameForObject(object)).c_str());
        cellClass = platform::defineTableViewCellClass();
    }
    // The class name is also the reuse identifier, so a cell is reused only by rows of the same
    // class.
    const std::string& identifier = cellClass->name();
    Ref<TableViewCell> cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (cell)
        stopIndicators(cell.get());
    else
        cell = platform::makeCellOfClass(cellClass, platform::TableViewCellStyle::Default, identifier);
    // Making a cell can fail; the table then gets null for this row.
    if (!cell) return nullptr;
    // Only cell classes that register "setObject:" receive the row's object; other cells stay as
    // they were made.
    if (const platform::Method* setObject = ClassRegistry::shared().methodFor(cell.get(), "setObject:"))
        setObject->invoke(cell.get(), {object});
    // Runs last, after the object is set, so overrides see a filled cell.
    tableViewCellWillAppearAtIndexPath(tableView, cell.get(), indexPath);
    return cell;
}

int TTTableViewDataSource::tableViewSectionForSectionIndexTitle(TableView* tableView,
                                                                const std::string& title, int index) {
    if (platform::View* header = tableView->tableHeaderView(); header && index == 0) {
        // Show the header: it is at the content's top, so only an offset below its top hides it.
        platform::Rect frame = header->frame();
        platform::Point offset = tableView->contentOffset();
        float height = tableView->bounds().size.height;
        float y = offset.y;
        // Worked example: header at y 0 and 44 high, bounds 400 high, offset 120: the first clamp
        // brings y to 0, and the second does not apply since 0 + 400 ≥ 44. With bounds only 30
        // high, the second clamp sets y to 14 so that the header's bottom stays in view.
        if (y > frame.origin.y) y = frame.origin.y;
        if (y + height < frame.origin.y + frame.size.height) y = frame.origin.y + frame.size.height - height;
        tableView->setContentOffset(platform::Point{offset.x, y});
        // -1 is returned in place of a section; the offset set above is the whole effect.
        return -1;
    }
    // The table's own data source is asked first, falling back to this one, so counts and titles
    // come from whatever source the table actually uses.
    platform::TableViewDataSource* source = tableView->dataSource();
    if (!source) source = this;
    int sections = source->numberOfSectionsInTableView(tableView);
    std::string_view letter = firstCharacter(title);
    // An empty title skips matching and goes straight to the index clamp.
    if (!letter.empty()) {
        for (int s = 0; s < sections; ++s) {
            std::optional<std::string> header = source->tableViewTitleForHeaderInSection(tableView, s);
            // Only first characters are compared, so title "B" matches a header "Books"; the first
            // such section wins.
            if (header && firstCharacter(*header) == letter) return s;
        }
    }
    // Clamp example: index 27 with 5 sections gives 4, and with no sections the answer is -1.
    return index < sections ? index : sections - 1;
}
