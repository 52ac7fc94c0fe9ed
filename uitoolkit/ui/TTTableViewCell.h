// The base of the toolkit's table cells: a platform cell that shows one object (a table item, one of a
// data source's rows) and answers, as a class, the height of a row for an object. The data source makes
// cells by their class name through the class registry (`registerCellClasses`), and a reused cell is set
// to no object before it gets its next one.
//
// Fonts and colours come from the global style sheet when it is a TTDefaultStyleSheet; with another sheet
// the platform's system font and default colours are used. Lengths are points. Main thread only.
#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/ui/TTTableItem.h"

inline constexpr float kTableCellSmallMargin = 6;
inline constexpr float kTableCellSpacing = 8;
inline constexpr float kTableCellMargin = 10;
inline constexpr float kTableCellHPadding = 10;
inline constexpr float kTableCellVPadding = 10;
inline constexpr int kTableMessageTextLineCount = 2;

// The global sheet's values as the cells read them: a font is the system font where the sheet gives none,
// a colour is null (the platform's default).
platform::Ref<platform::Font> ttCellFont(platform::Ref<platform::Font> (TTDefaultStyleSheet::*member)());
platform::Ref<platform::Color> ttCellColor(platform::Ref<platform::Color> (TTDefaultStyleSheet::*member)());
platform::TableViewCellSelectionStyle ttCellSelectionStyle();

class TTTableViewCell : public platform::TableViewCell {
public:
    // The height of the row that shows `object` in `tableView`: 44 here.
    static float tableView(platform::TableView* tableView, platform::Object* object);

    // None here; the object shown in subclasses.
    virtual platform::Object* object() const { return nullptr; }
    // The object already shown does nothing. Ignored here.
    virtual void setObject(platform::Object* object) { (void)object; }
    // The registry's "setObject:": the object held in the value, none for a text.
    void setObjectValue(const platform::Value& object);
    // No object, then the platform's preparation.
    void prepareForReuse() override;

    // Defines every cell class under its C++ name as a table cell class, with its row height and
    // "setObject:" (again after a test removed them; otherwise once).
    static void registerCellClasses();
};

// A cell that shows a linked item: its accessory and selection follow the item's URLs.
class TTTableLinkedItemCell : public TTTableViewCell {
public:
    platform::Object* object() const override { return item_.get(); }
    // With a URL: a detail button for an item with an accessory URL, else a disclosure mark when the
    // navigator opens the URL in mode 1 or 2, else none; and the sheet's selection style. Without a URL:
    // neither accessory nor selection.
    void setObject(platform::Object* object) override;

protected:
    TTTableLinkedItem* linkedItem() const { return item_.get(); }

private:
    platform::Ref<TTTableLinkedItem> item_;
};
