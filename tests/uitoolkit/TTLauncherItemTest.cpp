// Launcher items: what archiving keeps, and a badge change reaching the item's button.
#include "uitoolkit/ui/TTLauncherItem.h"

#include <gtest/gtest.h>

#include "platform/foundation/KeyedArchiver.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/ui/TTLauncherView.h"

namespace tt_launcher_item_test {

using platform::make;
using platform::Ref;

TEST(TTLauncherItemTest, ArchivingKeepsAllButTheBadge) {
    TTLauncherItem::registerCodingClass();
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

class TTLauncherItemBadgeTest : public test::UITest {};

TEST_F(TTLauncherItemBadgeTest, ABadgeChangeUpdatesTheButton) {
    Ref<TTLauncherView> launcher = platform::makeView<TTLauncherView>(platform::makeRect(0, 0, 320, 460));
    Ref<TTLauncherItem> item = make<TTLauncherItem>();
    item->initWithTitle("Mail", "", "app://mail");
    launcher->addItem(item.get(), false);
    EXPECT_EQ(item->launcher(), launcher.get());
    launcher->layoutIfNeeded();
    Ref<TTLauncherButton> button(launcher->buttonForItem(item.get()));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->badge(), nullptr);
    item->setBadgeNumber(3);
    ASSERT_NE(button->badge(), nullptr);
    EXPECT_EQ(button->badge()->text(), "3");

    launcher->removeItem(item.get(), false);
    EXPECT_EQ(item->launcher(), nullptr);
    item->setBadgeNumber(4); // no launcher to tell
    EXPECT_EQ(button->badge()->text(), "3");
}

} // namespace tt_launcher_item_test
