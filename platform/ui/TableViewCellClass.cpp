/*
 * Registers the base cell class with a row-height class operation. It also creates cells and
 * answers row heights for classes found by name, falling back to the table's rowHeight, or 44
 * points without a table.
 */
#include "platform/ui/TableViewCellClass.h"

namespace platform {

namespace {
// Serves both as the base class's own operation and as the fallback when a class has none or
// answers a non-number.
float plainRowHeight(TableView* tableView, const Value&) {
    return tableView ? tableView->rowHeight() : TableViewCell::kDefaultHeight;
}
} // namespace

Class* defineTableViewCellClass() {
    ClassRegistry& registry = ClassRegistry::shared();
    // A class already registered under the name is returned as it is, so repeated calls do not
    // redefine it.
    if (Class* defined = registry.classNamed("TableViewCell")) return defined;
    return registry.define<TableViewCell>("TableViewCell")
        .classMethod(kRowHeightForObject, plainRowHeight)
        .get();
}

Ref<TableViewCell> makeCellOfClass(const Class* cellClass, TableViewCellStyle style,
                                   const std::string& reuseIdentifier) {
    if (!cellClass) return nullptr;
    Ref<Object> made = cellClass->newInstance();
    auto* cell = dynamic_cast<TableViewCell*>(made.get());
    // A made object that is not a TableViewCell, or whose initialisation fails, yields null.
    if (!cell || !cell->initWithStyle(style, reuseIdentifier)) return nullptr;
    return Ref<TableViewCell>(cell);
}

float rowHeightForObject(const Class* cellClass, TableView* tableView, const Value& object) {
    const Method* method = cellClass ? cellClass->classMethod(kRowHeightForObject) : nullptr;
    if (!method) return plainRowHeight(tableView, object);
    // Called as a class operation, with no receiver and the table and object as its arguments.
    Value height = method->invoke(nullptr, {Value(tableView), object});
    return height.isNumber() ? static_cast<float>(height.doubleValue()) : plainRowHeight(tableView, object);
}

} // namespace platform
