/*
 * Tests a table data source that groups items into titled sections. It can be built three ways:
 * from a flat list where each string starts a new section, from title-and-array pairs, or from
 * items with an optional title list. Each test builds a source and then checks the table queries
 * (section and row counts, objects, headers, index paths), removal by index path, and the search
 * by user info. Sources are called with a null table view throughout, so the answers come from the
 * source's own data alone.
 */
#include "uitoolkit/ui/TTSectionedDataSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uitoolkit/ui/TTTableTextItem.h"

namespace tt_sectioned_data_source_test {

using platform::IndexPath;
using platform::Ref;
using platform::Value;

Ref<TTTableTextItem> item(const char* text) {
    return TTTableTextItem::itemWithText(text);
}

// sections() is optional, and nullopt becomes an empty vector here, so this helper cannot tell an
// untitled source from one with no sections.
std::vector<std::string> titles(TTSectionedDataSource* source) {
    return source->sections().value_or(std::vector<std::string>{});
}

// In a flat list a string opens a section and the items after it fill that section. Items before
// the first string belong to no section and are dropped.
TEST(TTSectionedDataSourceTest, TextsStartSectionsAndObjectsBeforeTheFirstAreDropped) {
    auto x = item("x"), y = item("y"), z = item("z");
    auto two = TTSectionedDataSource::dataSourceWithObjects({"A", x, y, "B", z});
    EXPECT_EQ(titles(two.get()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(two->numberOfSectionsInTableView(nullptr), 2);
    EXPECT_EQ(two->tableViewNumberOfRowsInSection(nullptr, 0), 2);
    EXPECT_EQ(two->tableViewObjectForRowAtIndexPath(nullptr, IndexPath{0, 1}), Value(y));
    EXPECT_EQ(two->tableViewObjectForRowAtIndexPath(nullptr, IndexPath{1, 0}), Value(z));
    EXPECT_EQ(two->tableViewTitleForHeaderInSection(nullptr, 1), "B");
    EXPECT_EQ(two->tableViewIndexPathForObject(nullptr, Value(z)), (IndexPath{1, 0}));

    auto one = TTSectionedDataSource::dataSourceWithObjects({x, "A", y});
    EXPECT_EQ(titles(one.get()), (std::vector<std::string>{"A"}));
    EXPECT_EQ(one->tableViewNumberOfRowsInSection(nullptr, 0), 1);
    EXPECT_EQ(one->tableViewObjectForRowAtIndexPath(nullptr, IndexPath{0, 0}), Value(y));
    // x came before "A", so it was dropped, and looking it up gives an empty optional.
    EXPECT_FALSE(one->tableViewIndexPathForObject(nullptr, Value(x)));
}

// Each title is followed by an array, and that array becomes the section's rows. A section or row
// out of range gives a null Value rather than failing.
TEST(TTSectionedDataSourceTest, ArraysGiveSectionsTheirLists) {
    auto x = item("x"), y = item("y");
    auto source = TTSectionedDataSource::dataSourceWithArrays(
        {"First", Value(Value::Array{Value(x)}), "Second", Value(Value::Array{Value(y), Value("t")})});
    EXPECT_EQ(titles(source.get()), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(source->tableViewNumberOfRowsInSection(nullptr, 1), 2);
    EXPECT_EQ(source->tableViewObjectForRowAtIndexPath(nullptr, IndexPath{1, 1}), Value("t"));
    EXPECT_TRUE(source->tableViewObjectForRowAtIndexPath(nullptr, IndexPath{2, 0}).isNull());
    EXPECT_TRUE(source->tableViewObjectForRowAtIndexPath(nullptr, IndexPath{0, 1}).isNull());
}

// A nullopt title list puts every item in one section with no header. An empty title list gives
// zero sections, and the header query for section 0 then answers nullopt.
TEST(TTSectionedDataSourceTest, NoTitlesGiveOneSectionAndAnEmptyTitleListNone) {
    auto x = item("x"), y = item("y");
    auto untitled = TTSectionedDataSource::dataSourceWithItems({Value(x), Value(y)}, std::nullopt);
    EXPECT_EQ(untitled->numberOfSectionsInTableView(nullptr), 1);
    EXPECT_EQ(untitled->tableViewNumberOfRowsInSection(nullptr, 0), 2);
    EXPECT_EQ(untitled->tableViewTitleForHeaderInSection(nullptr, 0), std::nullopt);
    EXPECT_EQ(untitled->tableViewIndexPathForObject(nullptr, Value(y)), (IndexPath{0, 1}));

    auto empty = TTSectionedDataSource::dataSourceWithItems({}, std::vector<std::string>{});
    EXPECT_EQ(empty->numberOfSectionsInTableView(nullptr), 0);
    EXPECT_EQ(empty->tableViewTitleForHeaderInSection(nullptr, 0), std::nullopt);
}

// removeItemAtIndexPath answers true only when the removal empties a section and the section goes
// with it, whichever flag is passed.
TEST(TTSectionedDataSourceTest, RemovingASectionsOnlyRowRemovesTheSection) {
    auto x = item("x"), y = item("y"), z = item("z");
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        auto source = TTSectionedDataSource::dataSourceWithObjects({"A", x, y, "B", z});
        EXPECT_FALSE(source->removeItemAtIndexPath(IndexPath{0, 0}, flag));
        EXPECT_EQ(source->tableViewNumberOfRowsInSection(nullptr, 0), 1);
        EXPECT_TRUE(source->removeItemAtIndexPath(IndexPath{1, 0}, flag));
        EXPECT_EQ(titles(source.get()), (std::vector<std::string>{"A"}));
        // With titles, items() holds one entry per section, so removing B's only row leaves one
        // entry.
        EXPECT_EQ(source->items().size(), 1u);
        EXPECT_EQ(source->tableViewObjectForRowAtIndexPath(nullptr, IndexPath{0, 0}), Value(y));
    }
}

// Each path is out of range on one axis: a section past the end or negative, or a row past the end
// or negative. A fresh source per path shows that none of them changes anything.
TEST(TTSectionedDataSourceTest, ABadIndexPathAnswersFalseAndChangesNothing) {
    auto x = item("x"), z = item("z");
    const std::vector<IndexPath> bad = {{2, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 5}};
    for (IndexPath path : bad) {
        auto source = TTSectionedDataSource::dataSourceWithObjects({"A", x, "B", z});
        EXPECT_FALSE(source->removeItemAtIndexPath(path)) << path.section << "," << path.row;
        EXPECT_EQ(titles(source.get()).size(), 2u);
        EXPECT_EQ(source->tableViewNumberOfRowsInSection(nullptr, 0), 1);
        EXPECT_EQ(source->tableViewNumberOfRowsInSection(nullptr, 1), 1);
    }
    // Without titles only section 0 has rows to remove.
    auto untitled = TTSectionedDataSource::dataSourceWithItems({Value(x), Value(z)}, std::nullopt);
    EXPECT_FALSE(untitled->removeItemAtIndexPath(IndexPath{1, 0}));
    EXPECT_EQ(untitled->items().size(), 2u);
    // Without titles there is no section to drop, so a real removal still answers false; the
    // shrinking item count shows the row went.
    EXPECT_FALSE(untitled->removeItemAtIndexPath(IndexPath{0, 0}));
    EXPECT_EQ(untitled->items().size(), 1u);
}

// The search goes section by section and row by row, returning the first item whose user info is
// the object. y is at (1, 1) because "t" sits before it in section B, and z is never reached. An
// object that no item holds as user info gives an empty optional.
TEST(TTSectionedDataSourceTest, UserInfoIsSearchedSectionBySection) {
    auto info = item("info");
    auto x = item("x"), y = item("y"), z = item("z");
    y->setUserInfo(info.get());
    z->setUserInfo(info.get());
    auto titled = TTSectionedDataSource::dataSourceWithObjects({"A", x, "B", item("t"), y, z});
    EXPECT_EQ(titled->indexPathOfItemWithUserInfo(info.get()), (IndexPath{1, 1}));
    EXPECT_FALSE(titled->indexPathOfItemWithUserInfo(x.get()));

    auto flat = TTSectionedDataSource::dataSourceWithItems({Value(x), Value(z)}, std::nullopt);
    EXPECT_EQ(flat->indexPathOfItemWithUserInfo(info.get()), (IndexPath{0, 1}));
}

} // namespace tt_sectioned_data_source_test
