/*
 * Checks that the general pasteboard posts a change notification naming the types added or
 * removed. It also checks that an attached clipboard callback receives strings set locally, while
 * a string taken from the clipboard updates the board without being written back. A Watcher
 * observer is registered in SetUp and removed in TearDown. It flattens each notification into one
 * line of "+type" and "-type" entries, so tests compare plain strings.
 */
#include "platform/ui/Pasteboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "tests/support/TouchDriver.h"

namespace pasteboard_test {

using namespace platform;

struct Watcher : Object {
    // Builds one line per notification, all added types first and then the removed ones; adding
    // the string type gives "+" followed by kPasteboardTypeString.
    void changed(Notification* n) {
        std::string line;
        for (const Value& type : n->userInfo()[kPasteboardChangedTypesAddedKey].asArray())
            line += "+" + type.stringValue();
        for (const Value& type : n->userInfo()[kPasteboardChangedTypesRemovedKey].asArray())
            line += "-" + type.stringValue();
        notices.push_back(line);
    }
    std::vector<std::string> notices;
};

class PasteboardTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        NotificationCenter::defaultCenter().addObserver(watcher.get(), SEL(Watcher, changed),
                                                        kPasteboardChangedNotification, nullptr);
    }
    void TearDown() override {
        // Unregistered here because the watcher belongs to this fixture while the default center
        // is shared by every test.
        NotificationCenter::defaultCenter().removeObserver(watcher.get());
        UITest::TearDown();
    }
    Ref<Watcher> watcher = make<Watcher>();
};

TEST_F(PasteboardTest, SettingAStringPostsOnceWithTheStringType) {
    Pasteboard* board = Pasteboard::generalPasteboard();
    board->setString("1234567");
    EXPECT_EQ(watcher->notices, std::vector<std::string>{std::string("+") + kPasteboardTypeString});
    EXPECT_EQ(board->string(), "1234567");
    EXPECT_EQ(board->pasteboardTypes(), std::vector<std::string>{kPasteboardTypeString});
    EXPECT_EQ(board->changeCount(), 1);
    // Setting the empty string clears the board: the last notice lists the string type as removed
    // and no types remain.
    board->setString("");
    EXPECT_EQ(watcher->notices.back(), std::string("-") + kPasteboardTypeString);
    EXPECT_TRUE(board->pasteboardTypes().empty());
}

TEST_F(PasteboardTest, TheClipboardFollowsAndOnlyANewOutsideStringPosts) {
    Pasteboard* board = Pasteboard::generalPasteboard();
    std::vector<std::string> written;
    board->attachClipboard([&written](const std::string& s) { written.push_back(s); });
    board->setString("mine");
    EXPECT_EQ(written, std::vector<std::string>{"mine"});
    board->takeClipboardString("mine"); // our own string coming back
    EXPECT_EQ(watcher->notices.size(), 1u);
    // Unlike the string just written, a different outside string posts a second notice and
    // replaces the board's contents.
    board->takeClipboardString("7654321");
    EXPECT_EQ(watcher->notices.size(), 2u);
    EXPECT_EQ(board->string(), "7654321");
    EXPECT_EQ(written.size(), 1u) << "a string from the clipboard is not written back";
    // Detaching matters because the callback captures the local vector by reference, and that
    // vector ends with this test.
    board->attachClipboard(nullptr);
}

} // namespace pasteboard_test
