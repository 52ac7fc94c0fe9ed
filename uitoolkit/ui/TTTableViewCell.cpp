/*
 * Supplies the cells' style lookups, the base cell's row height and reuse reset, the linked-item
 * cell's accessory and selection rules, and the registration of every cell class with the
 * platform's class registry. The style helpers read the global sheet only when it is a
 * TTDefaultStyleSheet, and otherwise fall back. Registration builds a class tree rooted at
 * TTTableViewCell. Each class gets a row-height function that forwards to its own C++ static
 * tableView. The base alone gets "setObject:", which reaches each subclass through the virtual
 * setObject.
 */
#include "uitoolkit/ui/TTTableViewCell.h"

#include "platform/ui/TableViewCellClass.h"
#include "uitoolkit/ui/TTBaseNavigator.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTStyledTextTableCell.h"
#include "uitoolkit/ui/TTTableActivityItemCell.h"
#include "uitoolkit/ui/TTTableCaptionItemCell.h"
#include "uitoolkit/ui/TTTableControlCell.h"
#include "uitoolkit/ui/TTTableMessageItemCell.h"
#include "uitoolkit/ui/TTTableSubtitleItemCell.h"
#include "uitoolkit/ui/TTTableTextItemCell.h"
#include "uitoolkit/ui/TTURLMap.h"

namespace {

// Null when there is no global sheet or when it is another kind of sheet; each helper below
// handles that null.
TTDefaultStyleSheet* defaultSheet() {
    return dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
}

} // namespace

// Calls the given getter on the default sheet through the member pointer, then falls back on the
// system font when the sheet is missing or returns none.
platform::Ref<platform::Font> ttCellFont(platform::Ref<platform::Font> (TTDefaultStyleSheet::*member)()) {
    platform::Ref<platform::Font> font;
    if (TTDefaultStyleSheet* sheet = defaultSheet()) font = (sheet->*member)();
    // Rows are measured with it, so there is always one.
    if (!font) font = platform::Font::systemFontOfSize(platform::Font::systemFontSize());
    return font;
}

// Unlike fonts there is no fallback: a null colour tells the caller to keep the platform's
// default.
platform::Ref<platform::Color> ttCellColor(platform::Ref<platform::Color> (TTDefaultStyleSheet::*member)()) {
    TTDefaultStyleSheet* sheet = defaultSheet();
    return sheet ? (sheet->*member)() : nullptr;
}

platform::TableViewCellSelectionStyle ttCellSelectionStyle() {
    TTDefaultStyleSheet* sheet = defaultSheet();
    // Without a default sheet, the enum value 1 is cast directly.
    return static_cast<platform::TableViewCellSelectionStyle>(sheet ? sheet->tableSelectionStyle() : 1);
}

// ---- base

float TTTableViewCell::tableView(platform::TableView*, platform::Object*) {
    // Subclasses hide this static with their own; since statics are not virtual, rowHeightOf<Cell>
    // binds the right one at compile time.
    return ttkDefaultRowHeight;
}

// Clearing the object first drops the held item, so the next setObject never sees the old item as
// unchanged and always works out the accessory and selection again.
void TTTableViewCell::prepareForReuse() {
    setObject(nullptr);
    platform::TableViewCell::prepareForReuse();
}

// ---- linked item

void TTTableLinkedItemCell::setObject(platform::Object* object) {
    // Setting the object already held changes nothing; an object that is not a TTTableLinkedItem
    // casts to null and takes the no-URL branch.
    if (object == item_.get()) return;
    item_.reset(dynamic_cast<TTTableLinkedItem*>(object));
    using Accessory = platform::TableViewCellAccessoryType;
    if (item_ && !item_->URL().empty()) {
        // Without a global navigator the mode stays 0, which leaves no disclosure mark unless the
        // item has an accessory URL.
        int mode = 0;
        if (TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator())
            mode = navigator->URLMap()->navigationModeForURL(item_->URL());
        // An accessory URL wins over the navigation mode.
        if (!item_->accessoryURL().empty()) {
            setAccessoryType(Accessory::DetailDisclosureButton);
        } else if (mode == 1 || mode == 2) {
            setAccessoryType(Accessory::DisclosureIndicator);
        } else {
            setAccessoryType(Accessory::None);
        }
        setSelectionStyle(ttCellSelectionStyle());
    } else {
        setAccessoryType(Accessory::None);
        setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    }
}

// A value that holds no object passes null, which the cell treats as showing nothing.
void TTTableViewCell::setObjectValue(const platform::Value& object) {
    setObject(object.object().get());
}

// ---- registry

namespace {

// Each template instance is bound to one Cell's static, so every registered class reports its own
// height even though the statics share one name.
template <class Cell> float rowHeightOf(platform::TableView* tableView, const platform::Value& object) {
    return Cell::tableView(tableView, object.object().get());
}

template <class Cell> platform::Class* defineCell(const char* name, platform::Class* superclass) {
    return platform::defineCellClass<Cell>(name, superclass, &rowHeightOf<Cell>).get();
}

} // namespace

void TTTableViewCell::registerCellClasses() {
    // The presence of the last class defined below stands for the whole set, so later calls return
    // at once.
    if (platform::ClassRegistry::shared().classNamed("TTStyledTextTableItemCell")) return;
    // Defined by hand because only the base gets "setObject:"; each superclass pointer must exist
    // before its subclasses are defined with it.
    platform::Class* base =
        platform::defineCellClass<TTTableViewCell>("TTTableViewCell", nullptr, &rowHeightOf<TTTableViewCell>)
            .method("setObject:", &TTTableViewCell::setObjectValue)
            .get();
    platform::Class* linked = defineCell<TTTableLinkedItemCell>("TTTableLinkedItemCell", base);
    platform::Class* text = defineCell<TTTableTextItemCell>("TTTableTextItemCell", linked);
    defineCell<TTTableImageItemCell>("TTTableImageItemCell", text);
    defineCell<TTTableCaptionItemCell>("TTTableCaptionItemCell", linked);
    defineCell<TTTableRightCaptionItemCell>("TTTableRightCaptionItemCell", linked);
    defineCell<TTTableSubtextItemCell>("TTTableSubtextItemCell", linked);
    platform::Class* subtitle = defineCell<TTTableSubtitleItemCell>("TTTableSubtitleItemCell", linked);
    defineCell<TTTableMoreButtonCell>("TTTableMoreButtonCell", subtitle);
    defineCell<TTTableMessageItemCell>("TTTableMessageItemCell", linked);
    defineCell<TTTableActivityItemCell>("TTTableActivityItemCell", base);
    defineCell<TTTableControlCell>("TTTableControlCell", base);
    defineCell<TTTableFlushViewCell>("TTTableFlushViewCell", base);
    defineCell<TTStyledTextTableCell>("TTStyledTextTableCell", base);
    defineCell<TTStyledTextTableItemCell>("TTStyledTextTableItemCell", linked);
}
