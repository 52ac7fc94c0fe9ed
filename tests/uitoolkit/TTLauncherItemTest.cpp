// Launcher items: what archiving keeps, saved items read back in a process that has made none, and a badge
// change reaching the item's button.
#include "uitoolkit/ui/TTLauncherItem.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Paths.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"
#include "tests/uitoolkit/SavedItemsReaderRun.h"
#include "uitoolkit/ui/TTLauncherView.h"

namespace tt_launcher_item_test {

using platform::make;
using platform::Ref;

// Archives the item as a root Value and unarchives it. Title, image, URL, style and canDelete come
// back, but the badge number comes back as 0 and the launcher as null.
TEST(TTLauncherItemTest, ArchivingKeepsAllButTheBadge) {
    Ref<TTLauncherItem> item = make<TTLauncherItem>();
    item->initWithTitle("Mail", "bundle://mail.png", "app://mail", true);
    item->setStyle("mailButton:");
    item->setBadgeNumber(7);
    platform::Bytes bytes = platform::KeyedArchiver::archivedDataWithRootObject(platform::Value(item));
    Ref<TTLauncherItem> back =
        platform::KeyedUnarchiver::unarchiveObjectWithData(bytes).objectAs<TTLauncherItem>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title(), "Mail");
    EXPECT_EQ(back->image(), "bundle://mail.png");
    EXPECT_EQ(back->URL(), "app://mail");
    EXPECT_EQ(back->style(), "mailButton:");
    EXPECT_TRUE(back->canDelete());
    EXPECT_EQ(back->badgeNumber(), 0);
    EXPECT_EQ(back->launcher(), nullptr);
}

// An application restores its launcher at start, before it makes any item or registers anything: the
// reader (tests/uitoolkit/helpers/SavedItemsReader.cpp) is such a process.
TEST(TTLauncherItemTest, SavedItemsReadBackInAProcessThatMadeNoItem) {
    // The sandbox supplies a temporary home directory that holds the archive and is handed to the
    // child process.
    fixtures::TempSandbox sandbox;
    Ref<TTLauncherItem> mail = make<TTLauncherItem>();
    mail->initWithTitle("Mail", "bundle://mail.png", "app://mail", true);
    mail->setStyle("mailButton:");
    mail->setBadgeNumber(7);
    Ref<TTLauncherItem> notes = make<TTLauncherItem>();
    // Notes is made without the canDelete argument, and it reads back as 0.
    notes->initWithTitle("Notes", "bundle://notes.png", "app://notes");
    std::string archive = platform::stringByAppendingPathComponent(sandbox.home(), "launcher.archive");
    // The root object is an array of both items, written to a file under the sandbox home.
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(platform::Value::Array{mail, notes}, archive));

    SavedItemsRead read = readSavedItemsInFreshProcess(archive, sandbox.home());
    ASSERT_TRUE(read.succeeded) << read.err;
    // Each line has title, image, URL, style, canDelete and badge, separated by tabs. Mail's badge
    // of 7 reads back as 0, and Notes' empty style leaves two tabs side by side.
    EXPECT_EQ(read.out, "Mail\tbundle://mail.png\tapp://mail\tmailButton:\t1\t0\n"
                        "Notes\tbundle://notes.png\tapp://notes\t\t0\t0\n");
}

class TTLauncherItemBadgeTest : public test::UITest {};

TEST_F(TTLauncherItemBadgeTest, ABadgeChangeUpdatesTheButton) {
    Ref<TTLauncherView> launcher = platform::makeView<TTLauncherView>(platform::makeRect(0, 0, 320, 460));
    Ref<TTLauncherItem> item = make<TTLauncherItem>();
    item->initWithTitle("Mail", "", "app://mail");
    // Adding the item sets its launcher, which is the route a badge change takes to reach the
    // button.
    launcher->addItem(item.get(), false);
    EXPECT_EQ(item->launcher(), launcher.get());
    launcher->layoutIfNeeded();
    Ref<TTLauncherButton> button(launcher->buttonForItem(item.get()));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->badge(), nullptr);
    // No updateBadge call is made here: setting the number on an item held by a launcher is enough
    // to make the badge appear with its text.
    item->setBadgeNumber(3);
    ASSERT_NE(button->badge(), nullptr);
    EXPECT_EQ(button->badge()->text(), "3");

    launcher->removeItem(item.get(), false);
    EXPECT_EQ(item->launcher(), nullptr);
    // After removal the item has no launcher, so the old button keeps showing "3".
    item->setBadgeNumber(4); // no launcher to tell
    EXPECT_EQ(button->badge()->text(), "3");
}

} // namespace tt_launcher_item_test
