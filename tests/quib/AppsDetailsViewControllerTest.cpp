/*
 * Tests the page that shows one AppInfo. Its labels and thumbnail come from the item, and the icon
 * is read only from inside the bundle. The store button first asks for confirmation in an alert,
 * and only the OK button opens the item's store URL.
 */
#include "ClassesUIKit/AppsDetailsViewController.h"

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"

namespace apps_details_view_controller_test {

using namespace platform;

class AppsDetailsPageTest : public test::UITest {
protected:
    // Builds an item with the given icon path and a fixed store URL, attaches it, and calls
    // viewWillAppear before any view is read; the tests read the labels only after that call.
    Ref<AppsDetailsViewController> pageFor(const std::string& iconPath) {
        Ref<AppInfo> item = make<AppInfo>();
        item->initWithData("Game", "Released 2011", "Puzzle", iconPath, "http://store/game");
        item->setDescription(std::string("All about the game."));
        Ref<AppsDetailsViewController> page = make<AppsDetailsViewController>();
        page->setItem(item.get());
        page->viewWillAppear(false);
        return page;
    }
    // Bundle files added here are what the item's relative icon paths are read from.
    fixtures::TempSandbox sandbox;
};

TEST_F(AppsDetailsPageTest, ShowsTheItemWithItsBundledIcon) {
    // A 6x6 solid PNG; the thumbnail's 6x6 size later shows the bundled file was decoded.
    std::vector<uint8_t> png = fixtures::makePNG(6, 6, fixtures::solid({10, 200, 10, 255}));
    sandbox.addBundleFile("icons/game.png", std::string(png.begin(), png.end()));
    Ref<AppsDetailsViewController> page = pageFor("icons/game.png");
    EXPECT_EQ(page->name()->text(), "Game");
    EXPECT_EQ(page->date()->text(), "Released 2011");
    EXPECT_EQ(page->details()->text(), "All about the game.");
    ASSERT_TRUE(page->thumbnail()->image());
    EXPECT_EQ(page->thumbnail()->image()->size(), (Size{6, 6}));
    // An icon path from the feed that would leave the bundle shows nothing.
    EXPECT_FALSE(pageFor("../game.png")->thumbnail()->image());
}

TEST_F(AppsDetailsPageTest, TheStorePageOpensOnlyAfterOK) {
    Ref<AppsDetailsViewController> page = pageFor("");
    // The action is sent with no sender; the only visible effect is the confirmation alert.
    page->iTunesTouchUpInside(nullptr);
    auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "Open Safari");
    EXPECT_EQ(alerts[0]->message(), "Are you sure you wish to exit the application and open Safari?");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "Cancel");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1), "OK");
    // Cancel, button 0, opens nothing; OK, button 1, opens the item's store URL exactly once.
    page->alertView(alerts[0], 0);
    EXPECT_TRUE(Application::sharedApplication()->openedURLs().empty());
    page->alertView(alerts[0], 1);
    EXPECT_EQ(Application::sharedApplication()->openedURLs(), std::vector<std::string>{"http://store/game"});
    // The alert is dismissed so it is not still visible when the next test starts.
    alerts[0]->dismissWithClickedButtonIndex(0, false);
}

} // namespace apps_details_view_controller_test
