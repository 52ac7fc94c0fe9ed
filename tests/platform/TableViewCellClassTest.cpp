/*
 * Registers TableViewCell subclasses by name in the shared class registry. It checks lookup,
 * subclass and instance tests, making cells through a Class, and row heights. rowHeightForObject
 * uses the class's own height function, else one from a superclass, else the table's row height,
 * which the fixture sets to 50. TearDown removes every name the tests register, since the registry
 * outlives each test.
 */
#include "platform/ui/TableViewCellClass.h"

#include <gtest/gtest.h>

namespace table_view_cell_class_test {

using namespace platform;

class TallCell : public TableViewCell {
public:
    static float rowHeight(TableView*, const Value& object) {
        // A string gives 20 points per byte, so "abc" gives 60; any other value gives 66.
        return object.isString() ? 20.0f * static_cast<float>(object.asString().size()) : 66.0f;
    }
};
class TallerCell : public TallCell {};
// Row heights may take the object as a pointer too.
class ObjectCell : public TableViewCell {
public:
    // A non-null object gives 77 and a null one gives 33.
    static float rowHeight(TableView*, Object* object) { return object ? 77.0f : 33.0f; }
};

class TableViewCellClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        tall = defineCellClass<TallCell>("TableViewCellClassTestTall", nullptr, TallCell::rowHeight).get();
        // taller has tall as its superclass and no height function of its own.
        taller = defineCellClass<TallerCell>("TableViewCellClassTestTaller", tall).get();
        table = makeView<TableView>(makeRect(0, 0, 320, 200));
        table->setRowHeight(50);
    }
    void TearDown() override {
        ClassRegistry::shared().remove("TableViewCellClassTestTaller");
        ClassRegistry::shared().remove("TableViewCellClassTestTall");
        ClassRegistry::shared().remove("TableViewCellClassTestObject");
    }
    Class* tall = nullptr;
    Class* taller = nullptr;
    Ref<TableView> table;
};

TEST_F(TableViewCellClassTest, ClassesAreFoundByNameTestKindAndMakeInitialisedCells) {
    EXPECT_EQ(ClassRegistry::shared().classNamed("TableViewCellClassTestTaller"), taller);
    EXPECT_TRUE(taller->isSubclassOfClass(defineTableViewCellClass()));
    Ref<TableViewCell> cell =
        makeCellOfClass(taller, TableViewCellStyle::Default, "TableViewCellClassTestTaller");
    ASSERT_TRUE(cell);
    EXPECT_NE(dynamic_cast<TallerCell*>(cell.get()), nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "TableViewCellClassTestTaller");
    EXPECT_NE(cell->contentView(), nullptr);
    EXPECT_TRUE(tall->isInstance(cell.get()));
    // A plain TallCell is not an instance of the subclass taller, though a TallerCell is an
    // instance of tall.
    EXPECT_FALSE(taller->isInstance(make<TallCell>().get()));
    // A null class makes no cell.
    EXPECT_FALSE(makeCellOfClass(nullptr, TableViewCellStyle::Default, "x"));
}

TEST_F(TableViewCellClassTest, RowHeightsComeFromTheClassOrItsSuperclassElseTheTable) {
    EXPECT_EQ(rowHeightForObject(tall, table.get(), Value("abc")), 60);
    // taller has no height function, so tall's is used; an empty Value is not a string, giving 66.
    EXPECT_EQ(rowHeightForObject(taller, table.get(), Value()), 66);
    // The base cell class has no height function, so the table's 50 applies, as it does for a null
    // class.
    EXPECT_EQ(rowHeightForObject(defineTableViewCellClass(), table.get(), Value("abc")), 50);
    EXPECT_EQ(rowHeightForObject(nullptr, table.get(), Value()), 50);

    Class* objectCell =
        defineCellClass<ObjectCell>("TableViewCellClassTestObject", nullptr, ObjectCell::rowHeight).get();
    // A Value holding the table reaches the pointer-taking function as non-null, giving 77.
    EXPECT_EQ(rowHeightForObject(objectCell, table.get(), Value(table.get())), 77);
    EXPECT_EQ(rowHeightForObject(objectCell, table.get(), Value()), 33);
}

} // namespace table_view_cell_class_test
