// Layout files: views built at their frames with their outlets set and button actions wired, and a
// layout naming what its owner does not have refused whole, with one log line and nothing given.
#include "platform/ui/LayoutLoader.h"

#include <map>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"

namespace layout_loader_test {

using namespace platform;

// The owner a layout is loaded against. It decides which outlet names and view kinds it takes,
// stores the views it is given by name, and resolves action names to its own method.
struct Owner : Object, LayoutOwner {
    std::map<std::string, Ref<View>> outlets;
    int pressed = 0;
    Object* lastSender = nullptr;

    bool acceptsOutlet(const std::string& name, View* view) const override {
        // "title" takes only a Label, so a plain View named title is refused as an unknown outlet.
        if (name == "title") return dynamic_cast<Label*>(view) != nullptr;
        return name == "picture" || name == "go" || name == "body" || name == "table";
    }
    void setOutlet(const std::string& name, View* view) override { outlets[name].reset(view); }
    Object* actionTarget() override { return this; }
    Control::Action actionNamed(const std::string& name) const override {
        // Any other name gives an empty Action, which the loader reports as an unknown action.
        return name == "goPressed:" ? SEL(Owner, goPressed) : Control::Action();
    }
    void goPressed(Object* sender) {
        ++pressed;
        lastSender = sender;
    }
};

// Wraps view dictionaries in a plist whose root size is 480 by 320. The loaded root view gets that
// size as its frame at 0,0.
std::string layout(const std::string& views) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>size</key><string>{480, 320}</string><key>views</key><array>)" +
           views + "</array></dict></plist>";
}

const char* const kImage = R"(<dict><key>class</key><string>ImageView</string>
    <key>frame</key><string>{{10, 20}, {100, 50}}</string><key>outlet</key><string>picture</string></dict>)";
const char* const kLabel = R"(<dict><key>class</key><string>Label</string>
    <key>frame</key><string>{{10, 80}, {200, 20}}</string><key>outlet</key><string>title</string>
    <key>text</key><string>v1.0</string></dict>)";
// The action name keeps its colon and resolves only through Owner::actionNamed.
const char* const kButton = R"(<dict><key>class</key><string>Button</string>
    <key>frame</key><string>{{300, 200}, {80, 40}}</string><key>outlet</key><string>go</string>
    <key>action</key><string>goPressed:</string><key>text</key><string>Go</string></dict>)";

class LayoutLoaderTest : public test::UITest {
protected:
    fixtures::TempSandbox sandbox;
    // A new owner for each test, so outlets and the press count start empty.
    Ref<Owner> owner = make<Owner>();
};

TEST_F(LayoutLoaderTest, ViewsStandAtTheirFramesWithOutletsSetAndTheActionWired) {
    // Files are added by their full name and loaded by the name without the .plist extension.
    sandbox.addBundleFile("Panel.plist", layout(std::string(kImage) + kLabel + kButton));
    Ref<View> root = loadLayout("Panel", owner.get());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->frame(), makeRect(0, 0, 480, 320));
    ASSERT_EQ(root->subviews().size(), 3u);
    // Three views and three outlets, because each view dictionary names one outlet.
    ASSERT_EQ(owner->outlets.size(), 3u);
    EXPECT_TRUE(dynamic_cast<ImageView*>(owner->outlets["picture"].get()));
    EXPECT_EQ(owner->outlets["picture"]->frame(), makeRect(10, 20, 100, 50));
    auto* title = dynamic_cast<Label*>(owner->outlets["title"].get());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "v1.0");
    auto* go = dynamic_cast<Button*>(owner->outlets["go"].get());
    ASSERT_TRUE(go);
    EXPECT_EQ(go->frame(), makeRect(300, 200, 80, 40));
    EXPECT_EQ(go->superview(), root.get());

    // Sending the event calls goPressed on the action target, with the button as the sender.
    go->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(owner->pressed, 1);
    EXPECT_EQ(owner->lastSender, go);
}

TEST_F(LayoutLoaderTest, ALayoutNamingWhatTheOwnerLacksIsRefusedWhole) {
    struct Case {
        const char* name;
        std::string views;
        // Text that the single logged line must contain.
        const char* logged;
    } cases[] = {
        {"unknown class", std::string(kImage) + R"(<dict><key>class</key><string>Slider</string>
             <key>frame</key><string>{{0, 0}, {1, 1}}</string></dict>)",
         "unknown class \"Slider\""},
        {"unknown outlet", std::string(kImage) + R"(<dict><key>class</key><string>View</string>
             <key>frame</key><string>{{0, 0}, {1, 1}}</string><key>outlet</key><string>nothing</string></dict>)",
         "unknown outlet \"nothing\""},
        {"outlet of the wrong kind",
         R"(<dict><key>class</key><string>View</string>
             <key>frame</key><string>{{0, 0}, {1, 1}}</string><key>outlet</key><string>title</string></dict>)",
         "unknown outlet \"title\""},
        {"unknown action", std::string(kImage) + R"(<dict><key>class</key><string>Button</string>
             <key>frame</key><string>{{0, 0}, {1, 1}}</string><key>action</key><string>fly:</string></dict>)",
         "unknown action \"fly:\""},
        {"content mode out of range",
         R"(<dict><key>class</key><string>View</string><key>frame</key><string>{{0, 0}, {1, 1}}</string>
             <key>contentMode</key><integer>13</integer></dict>)",
         "a contentMode is not an integer from 0 to 12"},
        {"content mode not a number",
         R"(<dict><key>class</key><string>View</string><key>frame</key><string>{{0, 0}, {1, 1}}</string>
             <key>contentMode</key><string>fit</string></dict>)",
         "a contentMode is not"},
        {"no frame", R"(<dict><key>class</key><string>View</string></dict>)", "has no frame"},
        {"malformed colour",
         R"(<dict><key>class</key><string>View</string><key>frame</key><string>{{0, 0}, {1, 1}}</string>
             <key>background</key><string>blue</string></dict>)",
         "a colour is not"},
    };
    // Each case overwrites Bad.plist and gets a fresh log capture, so exactly one logged line
    // belongs to that case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner->outlets.clear();
        sandbox.addBundleFile("Bad.plist", layout(c.views));
        LogCapture log;
        EXPECT_FALSE(loadLayout("Bad", owner.get()));
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(log.lines().size(), 1u);
        // Several cases begin with the valid image view, so an empty map shows outlets are handed
        // over only once the whole layout has loaded.
        EXPECT_TRUE(owner->outlets.empty()) << "nothing is given to the owner";
    }
}

// A view class of another library, made as an interface file makes it: no initWithFrame.
struct Badge : View {
    // Records whether the loader ran the initialiser. The registered factory makes the view
    // without it.
    bool initWithFrame(Rect frame) override {
        initialised = true;
        return View::initWithFrame(frame);
    }
    bool initialised = false;
};

TEST_F(LayoutLoaderTest, ARegisteredClassIsMadeWithoutInitialiserAtItsFrameAndContentMode) {
    // The factory returns a Badge built only by make, never initialised with a frame.
    registerLayoutClass("Badge", [] { return make<Badge>(); });
    sandbox.addBundleFile("Badged.plist", layout(R"(<dict><key>class</key><string>Badge</string>
        <key>frame</key><string>{{4, 6}, {30, 20}}</string><key>outlet</key><string>picture</string>
        <key>contentMode</key><integer>4</integer></dict>)"));
    Ref<View> root = loadLayout("Badged", owner.get());
    // Registering an empty factory removes Badge again. Doing it before the ASSERTs keeps a
    // failing check from leaving Badge registered for later tests.
    registerLayoutClass("Badge", {});
    ASSERT_TRUE(root);
    auto* badge = dynamic_cast<Badge*>(owner->outlets["picture"].get());
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->initialised);
    EXPECT_EQ(badge->frame(), makeRect(4, 6, 30, 20));
    // contentMode 4 in the file becomes ViewContentMode::Center, and the frame is set directly
    // rather than through initWithFrame.
    EXPECT_EQ(badge->contentMode(), ViewContentMode::Center);

    LogCapture log;
    // With Badge unregistered, the same file now fails as an unknown class.
    EXPECT_FALSE(loadLayout("Badged", owner.get())) << "unregistered again";
    EXPECT_TRUE(log.contains("unknown class \"Badge\""));
}

TEST_F(LayoutLoaderTest, AMissingOrMalformedFileIsRefused) {
    // One capture spans both loads, so each check looks for its own file's refusal among the
    // collected lines.
    LogCapture log;
    EXPECT_FALSE(loadLayout("Missing", owner.get()));
    EXPECT_TRUE(log.contains("layout \"Missing\" refused: no such file"));
    // A plist whose root is a string, not a dictionary with views, is refused too.
    sandbox.addBundleFile("Odd.plist", "<plist><string>hello</string></plist>");
    EXPECT_FALSE(loadLayout("Odd", owner.get()));
    EXPECT_TRUE(log.contains("layout \"Odd\" refused"));
}

TEST_F(LayoutLoaderTest, TextViewsShowTheirTextReadOnlyAndTableViewsStandEmpty) {
    sandbox.addBundleFile("Feed.plist", layout(R"(<dict><key>class</key><string>TextView</string>
        <key>frame</key><string>{{5, 5}, {300, 60}}</string><key>outlet</key><string>body</string>
        <key>text</key><string>hello</string><key>fontSize</key><real>14</real></dict>
        <dict><key>class</key><string>TableView</string><key>frame</key><string>{{0, 70}, {480, 250}}</string>
        <key>outlet</key><string>table</string></dict>)"));
    ASSERT_TRUE(loadLayout("Feed", owner.get()));
    auto* body = dynamic_cast<TextView*>(owner->outlets["body"].get());
    ASSERT_TRUE(body);
    EXPECT_EQ(body->text(), "hello");
    // Text views come out read-only even though the file sets no editable flag.
    EXPECT_FALSE(body->isEditable());
    // The real-valued fontSize entry sets the text view's font size.
    EXPECT_EQ(body->font()->pointSize(), 14);
    auto* table = dynamic_cast<TableView*>(owner->outlets["table"].get());
    ASSERT_TRUE(table);
    // A table view needs only its frame and outlet.
    EXPECT_EQ(table->frame(), makeRect(0, 70, 480, 250));
}

} // namespace layout_loader_test
