#include "engine/Support/PointerTable.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace pointer_table_test {

struct Key {
    int pad[4];
};

// Random inserts and erases over a key set dense enough to make long probe runs that wrap the array end:
// the table must agree with a reference map after every step, erases included (backward shifts).
TEST(PointerTableTest, AgreesWithAReferenceMapThroughInsertsAndErases) {
    std::vector<Key> keys(3000);
    PointerTable<Key, int> table;
    std::unordered_map<const Key*, int> reference;
    std::mt19937 random(7);
    for (int step = 0; step < 40000; ++step) {
        const Key* key = &keys[random() % keys.size()];
        const bool present = reference.count(key) != 0;
        if (!present && random() % 3 != 0) {
            table.insert(key, step);
            reference[key] = step;
        } else {
            EXPECT_EQ(table.erase(key), present);
            reference.erase(key);
        }
        if (step % 97 == 0) {
            for (const Key& k : keys) {
                const int* found = table.find(&k);
                const auto it = reference.find(&k);
                ASSERT_EQ(found != nullptr, it != reference.end()) << "step " << step;
                if (found) {
                    ASSERT_EQ(*found, it->second);
                }
            }
        }
    }
    EXPECT_EQ(table.size(), reference.size());
}

TEST(PointerTableTest, AnEmptyTableFindsAndErasesNothing) {
    PointerTable<Key, int> table;
    Key key{};
    EXPECT_EQ(table.find(&key), nullptr);
    EXPECT_FALSE(table.erase(&key));
    table.insert(&key, 5);
    EXPECT_TRUE(table.erase(&key));
    EXPECT_EQ(table.find(&key), nullptr);
    EXPECT_EQ(table.size(), 0u);
}

} // namespace pointer_table_test
