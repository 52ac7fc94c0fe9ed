/*
 * Tests how table items survive a keyed archive round trip and what their convenience constructors
 * set. Most tests build an item, archive it to bytes and unarchive it through roundTrip, then
 * check which fields come back. Text, captions, URLs and image URLs are kept. Accessory URLs, user
 * info, margins, padding, images, styles, controls, views, models and loading state come back at
 * their defaults. One test writes an archive file and reads it in a separate process that has made
 * no item, so restoring cannot depend on items made in the writer's process. The last two tests
 * check that each constructor gives exactly its own class and fills its fields in argument order.
 */
#include "uitoolkit/ui/TTTableItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Switch.h"
#include "platform/foundation/Paths.h"
#include "tests/support/TempSandbox.h"
#include "tests/uitoolkit/SavedItemsReaderRun.h"
#include "tests/uitoolkit/StyledTextDump.h"
#include "uitoolkit/style/TTSolidFillStyle.h"
#include "uitoolkit/ui/TTTableActivityItem.h"
#include "uitoolkit/ui/TTTableControlItem.h"
#include "uitoolkit/ui/TTTableImageItem.h"
#include "uitoolkit/ui/TTTableMessageItem.h"
#include "uitoolkit/ui/TTTableStyledTextItem.h"
#include "uitoolkit/ui/TTTableSubtitleItem.h"
#include "uitoolkit/ui/TTTableTextItem.h"

namespace tt_table_item_test {

using platform::Date;
using platform::EdgeInsets;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::Object;
using platform::Ref;
using platform::Value;

// Archives the item and reads it back as a T (null when it came back as something else).
template <class T> Ref<T> roundTrip(const Object* item) {
    // Archives to an in-memory byte buffer rather than a file, so these tests do not touch the
    // file system.
    platform::Bytes bytes = KeyedArchiver::archivedDataWithRootObject(Value(const_cast<Object*>(item)));
    return KeyedUnarchiver::unarchiveObjectWithData(bytes).objectAs<T>();
}

Ref<platform::Image> smallImage() {
    // A 4-by-4 image at 4 bytes per pixel, so each row is 16 bytes, which is the stride passed
    // below.
    std::vector<uint8_t> pixels(4 * 4 * 4, 0xff);
    return platform::Image::imageWithPixels(pixels.data(), 4, 4, 16, platform::ImagePixelFormat::RGBA8);
}

TEST(TTTableItemTest, MessageItemKeepsEveryArchivedField) {
    auto item = TTTableMessageItem::itemWithTitle("Ann", "Re: lunch", "See you at one", Date{1.7e9},
                                                  "http://x/ann.png", "tt://message/1");
    item->setAccessoryURL("tt://message/1/info");

    auto restored = roundTrip<TTTableMessageItem>(item.get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->title(), "Ann");
    EXPECT_EQ(restored->caption(), "Re: lunch");
    EXPECT_EQ(restored->text(), "See you at one");
    ASSERT_TRUE(restored->timestamp());
    // The timestamp is compared exactly, so the archive must keep the seconds value without loss.
    EXPECT_EQ(restored->timestamp()->unixSeconds, 1.7e9);
    EXPECT_EQ(restored->imageURL(), "http://x/ann.png");
    EXPECT_EQ(restored->URL(), "tt://message/1");
    // The accessory URL was set on the item but is expected to be empty after restoring.
    EXPECT_EQ(restored->accessoryURL(), "");
}

TEST(TTTableItemTest, UnsetFieldsStayEmptyWhenRestored) {
    // No timestamp is given, and the restored timestamp must stay absent rather than become a zero
    // date.
    auto item = TTTableMessageItem::itemWithTitle("", "", "only text", std::nullopt);
    auto restored = roundTrip<TTTableMessageItem>(item.get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->text(), "only text");
    EXPECT_FALSE(restored->timestamp());
    EXPECT_EQ(restored->title(), "");
    EXPECT_EQ(restored->URL(), "");
}

TEST(TTTableItemTest, LinkedItemRestoresItsURLButNotItsAccessoryURL) {
    auto item = platform::make<TTTableLinkedItem>();
    item->setURL("tt://a");
    item->setAccessoryURL("tt://a/more");
    auto restored = roundTrip<TTTableLinkedItem>(item.get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->URL(), "tt://a");
    EXPECT_EQ(restored->accessoryURL(), "");
}

TEST(TTTableItemTest, UserInfoIsNeverArchived) {
    auto info = platform::make<TTTableActivityItem>();
    auto item = TTTableTextItem::itemWithText("row");
    item->setUserInfo(info.get());
    auto restored = roundTrip<TTTableTextItem>(item.get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->text(), "row");
    // User info is dropped even though it is itself a table item.
    EXPECT_EQ(restored->userInfo(), nullptr);
}

TEST(TTTableItemTest, StyledTextItemRestoresDefaultMarginAndPadding) {
    auto item = TTTableStyledTextItem::itemWithText(TTStyledText::textFromXHTML("<b>hi</b>").get(), "tt://s");
    // A new styled-text item starts with zero margin and 6-point padding on each side.
    EXPECT_EQ(item->margin(), (EdgeInsets{0, 0, 0, 0}));
    EXPECT_EQ(item->padding(), (EdgeInsets{6, 6, 6, 6}));
    item->setMargin({1, 2, 3, 4});
    item->setPadding({9, 9, 9, 9});

    auto restored = roundTrip<TTTableStyledTextItem>(item.get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->URL(), "tt://s");
    // Margin and padding set before archiving are not kept; the restored item is back at the
    // defaults checked above.
    EXPECT_EQ(restored->margin(), (EdgeInsets{0, 0, 0, 0}));
    EXPECT_EQ(restored->padding(), (EdgeInsets{6, 6, 6, 6}));
}

TEST(TTTableItemTest, StyledTextItemKeepsItsText) {
    auto text =
        TTStyledText::textFromXHTML("Meet <b>Ann</b> at <a href=\"tt://map/park\">the park</a><br/>at noon");
    auto item = TTTableStyledTextItem::itemWithText(text.get(), "tt://s");

    auto restored = roundTrip<TTTableStyledTextItem>(item.get());
    ASSERT_TRUE(restored);
    ASSERT_TRUE(restored->text());
    // The node dump must match the source markup: bold, link and line-break nodes in their
    // original order.
    EXPECT_EQ(dumpStyledNodes(restored->text()->rootNode()),
              "\"Meet \" b[\"Ann\"] \" at \" link(tt://map/park)[\"the park\"] br \"at noon\"");
    // The link is the fourth node from the root: text, bold, text, then the link.
    auto* link = dynamic_cast<TTStyledLinkNode*>(
        restored->text()->rootNode()->nextSibling()->nextSibling()->nextSibling());
    ASSERT_TRUE(link);
    // The link's child must find the link as its ancestor, so the parent links are rebuilt on
    // restore as well as the sibling links.
    EXPECT_EQ(link->firstChild()->ancestorOrSelfWithClass<TTStyledLinkNode>(), link);
    EXPECT_EQ(restored->URL(), "tt://s");
}

// Saved rows are read back at start, before the application makes any item or registers anything: the
// reader (tests/uitoolkit/helpers/SavedItemsReader.cpp) is such a process.
TEST(TTTableItemTest, SavedItemsReadBackInAProcessThatMadeNoItem) {
    fixtures::TempSandbox sandbox;
    auto plain = TTTableTextItem::itemWithText("Settings", "tt://settings");
    auto styled = TTTableStyledTextItem::itemWithText(
        TTStyledText::textFromXHTML("Meet <b>Ann</b> at <a href=\"tt://map/park\">the park</a><br/>at noon")
            .get(),
        "tt://s");
    std::string archive = platform::stringByAppendingPathComponent(sandbox.home(), "rows.archive");
    // Both rows go into one array, archived to a file in the temporary home.
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(Value::Array{plain, styled}, archive));

    // The reader runs as a separate process with the sandbox home. Its output lists the class, URL
    // and plain text of each row, and err carries its error output when it fails.
    SavedItemsRead read = readSavedItemsInFreshProcess(archive, sandbox.home());
    ASSERT_TRUE(read.succeeded) << read.err;
    // The styled row's plain text joins its text nodes and drops the line break, so "park" runs
    // straight into "at noon".
    EXPECT_EQ(read.out, "TTTableTextItem\ttt://settings\tSettings\n"
                        "TTTableStyledTextItem\ttt://s\tMeet Ann at the parkat noon\n");
}

TEST(TTTableItemTest, ViewsAndControlsAreLeftOutWithoutANilEntryOrLogLine) {
    auto control = platform::make<platform::Switch>();
    auto view = platform::make<platform::View>();
    auto controlItem = TTTableControlItem::itemWithCaption("Sound", control.get());
    auto viewItem = TTTableViewItem::itemWithCaption("Map", view.get());

    // Captures log output during both round trips so the test can check that nothing was logged.
    platform::LogCapture log;
    auto restoredControl = roundTrip<TTTableControlItem>(controlItem.get());
    auto restoredView = roundTrip<TTTableViewItem>(viewItem.get());
    ASSERT_TRUE(restoredControl);
    ASSERT_TRUE(restoredView);
    EXPECT_EQ(restoredControl->caption(), "Sound");
    // The caption survives, but the control comes back null.
    EXPECT_EQ(restoredControl->control(), nullptr);
    EXPECT_EQ(restoredView->caption(), "Map");
    EXPECT_EQ(restoredView->view(), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST(TTTableItemTest, SubtitleAndImageItemsDropTheirImagesAndStyle) {
    auto image = smallImage();
    auto subtitle = TTTableSubtitleItem::itemWithText("t", "s", "http://x/p.png", image.get(), "tt://u");
    auto style = platform::make<TTSolidFillStyle>();
    auto picture = TTTableImageItem::itemWithText("t", "http://x/q.png", image.get(), style.get(), "tt://v");

    auto restoredSubtitle = roundTrip<TTTableSubtitleItem>(subtitle.get());
    ASSERT_TRUE(restoredSubtitle);
    EXPECT_EQ(restoredSubtitle->subtitle(), "s");
    EXPECT_EQ(restoredSubtitle->imageURL(), "http://x/p.png");
    EXPECT_EQ(restoredSubtitle->URL(), "tt://u");
    // The text fields and the image URL survive, but the in-memory default image does not.
    EXPECT_EQ(restoredSubtitle->defaultImage(), nullptr);

    auto restoredPicture = roundTrip<TTTableImageItem>(picture.get());
    ASSERT_TRUE(restoredPicture);
    EXPECT_EQ(restoredPicture->imageURL(), "http://x/q.png");
    EXPECT_EQ(restoredPicture->defaultImage(), nullptr);
    // The image item loses both its default image and its fill style.
    EXPECT_EQ(restoredPicture->imageStyle(), nullptr);
}

TEST(TTTableItemTest, MoreButtonArchivesOnlyItsSubtitlePart) {
    auto model = platform::make<TTModel>();
    auto more = TTTableMoreButton::itemWithText("More", "20 of 40");
    more->setModel(model.get());
    more->setIsLoading(true);
    auto restored = roundTrip<TTTableMoreButton>(more.get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->text(), "More");
    EXPECT_EQ(restored->subtitle(), "20 of 40");
    // Model and loading state are not archived: a loading button restores idle and with no model.
    EXPECT_EQ(restored->model(), nullptr);
    EXPECT_FALSE(restored->isLoading());
}

// Each constructor makes the class it is named on and restores as that class.
struct ConstructorCase {
    const char* name;
    // Builds the item through one named constructor, upcast to the base so all cases share a type.
    std::function<Ref<TTTableItem>()> make;
    std::function<bool(const Object*)> isKind;
};

template <class T> bool isExactly(const Object* o) {
    // typeid on the dereferenced object gives its most-derived class, so an instance of a subclass
    // does not count; null returns false before any dereference.
    return o && typeid(*o) == typeid(T);
}

TEST(TTTableItemTest, ConstructorsMakeTheClassTheyAreCalledOn) {
    const std::vector<ConstructorCase> cases = {
        {"link", [] { return Ref<TTTableItem>(TTTableLink::itemWithText("a", "tt://a")); },
         isExactly<TTTableLink>},
        {"button", [] { return Ref<TTTableItem>(TTTableButton::itemWithText("a")); },
         isExactly<TTTableButton>},
        {"summary", [] { return Ref<TTTableItem>(TTTableSummaryItem::itemWithText("a")); },
         isExactly<TTTableSummaryItem>},
        {"long text", [] { return Ref<TTTableItem>(TTTableLongTextItem::itemWithText("a")); },
         isExactly<TTTableLongTextItem>},
        {"gray text", [] { return Ref<TTTableItem>(TTTableGrayTextItem::itemWithText("a")); },
         isExactly<TTTableGrayTextItem>},
        {"right caption", [] { return Ref<TTTableItem>(TTTableRightCaptionItem::itemWithText("a", "c")); },
         isExactly<TTTableRightCaptionItem>},
        {"subtext", [] { return Ref<TTTableItem>(TTTableSubtextItem::itemWithText("a", "c")); },
         isExactly<TTTableSubtextItem>},
        {"more button",
         [] {
             return Ref<TTTableItem>(TTTableMoreButton::itemWithTextImageURL("a", "s", "http://i", "tt://m"));
         },
         isExactly<TTTableMoreButton>},
        {"right image", [] { return Ref<TTTableItem>(TTTableRightImageItem::itemWithText("a", "http://i")); },
         isExactly<TTTableRightImageItem>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<TTTableItem> item = c.make();
        EXPECT_TRUE(c.isKind(item.get()));
        // Restoring through the base type must still give back the exact subclass.
        auto restored = roundTrip<TTTableItem>(item.get());
        EXPECT_TRUE(c.isKind(restored.get()));
    }
}

TEST(TTTableItemTest, ConstructorsSetTheNamedFieldsInOrder) {
    auto link = TTTableLink::itemWithText("Home", "tt://home", "tt://home/info");
    EXPECT_EQ(link->text(), "Home");
    EXPECT_EQ(link->URL(), "tt://home");
    EXPECT_EQ(link->accessoryURL(), "tt://home/info");

    auto plain = TTTableTextItem::itemWithText("Plain");
    // A text item made from text alone has an empty URL and an empty accessory URL.
    EXPECT_EQ(plain->URL(), "");
    EXPECT_EQ(plain->accessoryURL(), "");

    auto caption = TTTableCaptionItem::itemWithText("555-1234", "Phone", "tt://call");
    EXPECT_EQ(caption->text(), "555-1234");
    EXPECT_EQ(caption->caption(), "Phone");
    EXPECT_EQ(caption->URL(), "tt://call");

    // In this constructor the image URL comes before the URL, and no accessory URL is set.
    auto subtitle = TTTableSubtitleItem::itemWithTextImageURL("t", "s", "http://i", "tt://u");
    EXPECT_EQ(subtitle->imageURL(), "http://i");
    EXPECT_EQ(subtitle->URL(), "tt://u");
    EXPECT_EQ(subtitle->accessoryURL(), "");

    auto message = TTTableMessageItem::itemWithTitle("T", "C", "X", std::nullopt, "tt://m");
    EXPECT_EQ(message->URL(), "tt://m");
    // With no image URL argument, the message item's image URL is empty and the last argument
    // becomes its URL.
    EXPECT_EQ(message->imageURL(), "");

    EXPECT_EQ(TTTableActivityItem::itemWithText("Loading")->text(), "Loading");
}

} // namespace tt_table_item_test
