/*
 * Checks that the list data source puts all its items into one section whatever section is asked
 * for, and how objects and index paths map to each other. Plain values are found by equality, and
 * a separate item with the same text is not found. The source keeps its own array of items, and a
 * search by user info returns the first item whose user info is that same object.
 */
#include "uitoolkit/ui/TTListDataSource.h"

#include <gtest/gtest.h>

#include "uitoolkit/ui/TTTableTextItem.h"

namespace tt_list_data_source_test {

using platform::IndexPath;
using platform::make;
using platform::Ref;
using platform::Value;

TEST(TTListDataSourceTest, OneSectionOfItsItemsForAnySection) {
    auto first = TTTableTextItem::itemWithText("one");
    auto second = TTTableTextItem::itemWithText("two");
    auto source = TTListDataSource::dataSourceWithObjects({first, Value("loose"), second});
    EXPECT_EQ(source->numberOfSectionsInTableView(nullptr), 1);
    EXPECT_EQ(source->tableViewNumberOfRowsInSection(nullptr, 0), 3);
    // Section 4 still reports the same three rows, since the source ignores the section number.
    EXPECT_EQ(source->tableViewNumberOfRowsInSection(nullptr, 4), 3);
    EXPECT_EQ(source->tableViewObjectForRowAtIndexPath(nullptr, IndexPath{0, 2}), Value(second));
    // Rows past the end (3) or before the start (-1) give a null value instead of failing.
    EXPECT_TRUE(source->tableViewObjectForRowAtIndexPath(nullptr, IndexPath{0, 3}).isNull());
    EXPECT_TRUE(source->tableViewObjectForRowAtIndexPath(nullptr, IndexPath{0, -1}).isNull());

    // A new Value holding the same string is found at row 1.
    EXPECT_EQ(source->tableViewIndexPathForObject(nullptr, Value("loose")), (IndexPath{0, 1}));
    EXPECT_EQ(source->tableViewIndexPathForObject(nullptr, Value(second)), (IndexPath{0, 2}));
    EXPECT_FALSE(source->tableViewIndexPathForObject(nullptr, TTTableTextItem::itemWithText("two")));
}

TEST(TTListDataSourceTest, KeepsACopyOfItsItems) {
    Value::Array items{Value("a")};
    auto source = TTListDataSource::dataSourceWithItems(items);
    items.push_back(Value("b"));
    // items() hands back the source's own array, so pushing "c" grows the source to two rows while
    // the caller's array holds "a" and "b".
    source->items().push_back(Value("c"));
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(source->tableViewNumberOfRowsInSection(nullptr, 0), 2);
}

TEST(TTListDataSourceTest, UserInfoIsFoundByIdentityAndTheFirstItemWins) {
    auto info = TTTableTextItem::itemWithText("info");
    auto lookalike = TTTableTextItem::itemWithText("info");
    auto a = TTTableTextItem::itemWithText("a");
    auto b = TTTableTextItem::itemWithText("b");
    auto c = TTTableTextItem::itemWithText("c");
    b->setUserInfo(info.get());
    c->setUserInfo(info.get());
    a->setUserInfo(lookalike.get());
    auto source = TTListDataSource::dataSourceWithObjects({Value("text"), a, b, c});
    // The lookalike has the same text, but a's user info is not the same object, so no match is
    // made there; b at row 2 comes before c and is returned.
    EXPECT_EQ(source->indexPathOfItemWithUserInfo(info.get()), (IndexPath{0, 2}));
    EXPECT_FALSE(source->indexPathOfItemWithUserInfo(make<TTTableTextItem>().get()));
}

} // namespace tt_list_data_source_test
