// Table cell classes named in data: a data source names the cell class of each row, and the table's
// controller asks that class for the row's height. Cell classes are defined in the class registry with the
// class operation kRowHeightForObject ("tableView:rowHeightForObject:", a float from the table and the row's
// object as a Value); a subclass without its own answers through its superclass.
//
// Define classes on the main thread before a table asks for them; see ClassRegistry.h for the error model.
#pragma once

#include <string>

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace platform {

inline constexpr const char* kRowHeightForObject = "tableView:rowHeightForObject:";

// Defines "TableViewCell" (again after a test removed it), whose rows are the table's rowHeight high.
Class* defineTableViewCellClass();

// Defines the cell class C under `name` below `superclass` (TableViewCell's class when null), with its row
// height operation (`float (TableView*, P object)`, P an object pointer or a Value) when one is given.
// Answers the builder for further operations.
template <class C, class P = const Value&>
ClassBuilder<C> defineCellClass(std::string name, Class* superclass = nullptr,
                                float (*rowHeight)(TableView*, P) = nullptr) {
    static_assert(std::is_base_of_v<TableViewCell, C>, "cell classes derive from TableViewCell");
    ClassBuilder<C> builder = ClassRegistry::shared().define<C>(
        std::move(name), superclass ? superclass : defineTableViewCellClass());
    if (rowHeight) builder.classMethod(kRowHeightForObject, rowHeight);
    return builder;
}

// A new cell of the class, initialised with the style and the reuse identifier; null when the class is
// null, makes no instances or is not a cell class.
Ref<TableViewCell> makeCellOfClass(const Class* cellClass, TableViewCellStyle style,
                                   const std::string& reuseIdentifier);

// The height the class gives the object's row; the table's rowHeight when the class is null or has no
// such operation.
float rowHeightForObject(const Class* cellClass, TableView* tableView, const Value& object);

} // namespace platform
