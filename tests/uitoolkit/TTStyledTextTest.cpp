/*
 * Tests the styled-text document: parsing into a node list, laying nodes out into a chain of
 * frames at a given width and font, sizing images, keeping layout until width or font change,
 * editing the top-level list, notifying a delegate of loaded images, drawing and archiving. Layout
 * tests use 10-point Courier and build expected bounds from `word` and `line`, so each position is
 * a count of glyph advances or measured lines. `frames` flattens the top-level frame chain into
 * labelled bounds for these comparisons. Archive tests round-trip documents through the keyed
 * archiver and check that node kinds, fields, parent links and shared tails survive, and that
 * forged archives are refused.
 */
#include "uitoolkit/style/TTStyledText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "tests/support/TempSandbox.h"
#include "tests/uitoolkit/StyledTextDump.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Text.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/style/TTStyledInlineBlock.h"
#include "uitoolkit/style/TTStyledImageFrame.h"
#include "uitoolkit/style/TTStyledTextFrame.h"

namespace tt_styled_text_test {

using platform::Ref;

class RecordingDelegate : public platform::Object, public TTStyledTextDelegate {
public:
    // Counts calls and keeps the last document, so a test can check that one notification covers a
    // batch of images.
    void styledTextNeedsDisplay(TTStyledText* text) override {
        ++calls;
        last = text;
    }
    int calls = 0;
    TTStyledText* last = nullptr;
};

Ref<platform::Image> solidImage(int width, int height) {
    // Four bytes per pixel, all 0xFF, make an opaque white image; only its size matters to the
    // tests.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0xFF);
    return platform::Image::imageWithPixels(std::move(pixels), width, height,
                                            platform::ImagePixelFormat::RGBA8);
}

// Frames of the top-level list, as text ("abc"), image ("img") or box ("box"), each with its bounds.
struct FrameRecord {
    std::string what;
    platform::Rect bounds;
};
// Follows nextFrame only, so frames nested inside a box are not listed; text frames are labelled
// by their own text.
std::vector<FrameRecord> frames(TTStyledFrame* first) {
    std::vector<FrameRecord> out;
    for (TTStyledFrame* frame = first; frame; frame = frame->nextFrame()) {
        if (auto* text = dynamic_cast<TTStyledTextFrame*>(frame)) {
            out.push_back({text->text(), frame->bounds()});
        } else if (dynamic_cast<TTStyledImageFrame*>(frame)) {
            out.push_back({"img", frame->bounds()});
        } else {
            out.push_back({"box", frame->bounds()});
        }
    }
    return out;
}

// Everything here lays out in a monospaced font: every glyph has one advance. A sheet without styles is the
// global one, so no element gets a box.
class TTStyledTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        TTURLCache::purgeSharedCaches();
        TTStyleSheet::setGlobalStyleSheet(platform::make<TTStyleSheet>().get());
    }
    void TearDown() override {
        TTStyleSheet::setGlobalStyleSheet(nullptr);
        TTURLCache::purgeSharedCaches();
    }

    // A failed parse is reported and replaced by an empty document so the test can go on; font and
    // width are set before any layout.
    Ref<TTStyledText> text(std::string_view xhtml, float width) {
        Ref<TTStyledText> text = TTStyledText::textFromXHTML(xhtml);
        EXPECT_TRUE(text) << xhtml;
        if (!text) text = platform::make<TTStyledText>();
        text->setFont(courier.get());
        text->setWidth(width);
        return text;
    }
    // A word of `n` glyphs as the layout measures it (whole points), and the height of one measured line.
    float word(int n) const {
        float advance = courier->face()->glyph(U'a').advance * courier->unitScale();
        // The small epsilon stops a product that lands a hair above a whole point from rounding up
        // once more. For example, 4 × 6.0001 = 24.0004, and ceil(24.0004 − 0.001) is 24 where
        // ceil(24.0004) would be 25.
        return std::ceil(n * advance - 1e-3f);
    }
    // The height of one line as the platform measures a single glyph; multi-line expectations
    // multiply it.
    float line() const { return platform::sizeWithFont("a", courier.get()).height; }

    fixtures::TempSandbox sandbox;
    platform::LogCapture log;
    Ref<platform::Font> courier = platform::Font::fontWithName("Courier", 10);
};

TEST_F(TTStyledTextTest, OneTextNodeIsOneFrameSizedByTheWrappedMeasure) {
    const char* words = "several words that wrap over lines";
    // A single text node stays one frame even when it wraps; its bounds equal the platform's
    // wrapped measure at width 100, while the document's height rounds that measure up.
    auto doc = text(words, 100);
    platform::Size measured =
        platform::sizeWithFont(words, courier.get(), platform::Size{100, platform::kTextUnlimited});
    auto list = frames(doc->rootFrame());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].what, words);
    EXPECT_EQ(list[0].bounds.size.width, measured.width);
    EXPECT_EQ(list[0].bounds.size.height, measured.height);
    EXPECT_GT(measured.height, line());
    EXPECT_EQ(doc->height(), std::ceil(measured.height));

    // A width never set is no limit: one line, not a character per line.
    auto unset = TTStyledText::textFromXHTML(words);
    ASSERT_TRUE(unset);
    unset->setFont(courier.get());
    list = frames(unset->rootFrame());
    ASSERT_EQ(list.size(), 1u);
    // Without a width the frame is as wide as all 34 glyphs on one line.
    EXPECT_EQ(list[0].bounds.size.width, word(static_cast<int>(std::string_view(words).size())));
    EXPECT_EQ(unset->height(), line());
}

TEST_F(TTStyledTextTest, WordsWrapWholeAndOverWideWordsBreakBetweenCharacters) {
    struct Run {
        std::string text;
        int line;
        std::vector<int> pieces; // glyph counts of the words (or characters) measured one by one
    };
    struct Case {
        const char* xhtml;
        float width;
        std::vector<Run> runs;
    };
    // With Courier's 6-point advance at size 10, width 40 fits 6 glyphs, so "aaa bb" (36) stays on
    // one line while "aaa bbbb" (48) breaks after "aaa ". Width 33 fits 5 glyphs, so a 12-letter
    // word breaks 5/5/2, and each character is measured separately.
    const Case cases[] = {
        {"aaa bbbb<br/>", 40, {{"aaa ", 0, {4}}, {"bbbb", 1, {4}}}},
        {"aaa bb<br/>", 40, {{"aaa bb", 0, {4, 2}}}},
        {"abcdefghijkl<br/>",
         33,
         {{"abcde", 0, {1, 1, 1, 1, 1}}, {"fghij", 1, {1, 1, 1, 1, 1}}, {"kl", 2, {1, 1}}}},
        {"x abcdefgh<br/>", 33, {{"x abc", 0, {2, 1, 1, 1}}, {"defgh", 1, {1, 1, 1, 1, 1}}}},
        // No width: nothing wraps.
        {"aaa bbbb cccc dddd<br/>", 0, {{"aaa bbbb cccc dddd", 0, {4, 5, 5, 4}}}},
    };
    for (const Case& c : cases) {
        auto doc = text(c.xhtml, c.width);
        auto list = frames(doc->rootFrame());
        ASSERT_EQ(list.size(), c.runs.size()) << c.xhtml;
        float x = 0;
        int lineNumber = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const Run& run = c.runs[i];
            if (run.line != lineNumber) x = 0;
            lineNumber = run.line;
            float width = 0;
            // A frame's width is the sum of its separately rounded words, not one measure of its
            // whole text, which is why each piece is ceiled on its own.
            for (int n : run.pieces)
                width += word(n);
            EXPECT_EQ(list[i].what, run.text) << c.xhtml;
            EXPECT_EQ(list[i].bounds.origin.x, x) << c.xhtml << " " << i;
            EXPECT_EQ(list[i].bounds.origin.y, lineNumber * line()) << c.xhtml << " " << i;
            EXPECT_EQ(list[i].bounds.size.width, width) << c.xhtml << " " << i;
            x += width;
        }
        // The height is the last run's line count times line(), rounded up.
        EXPECT_EQ(doc->height(), std::ceil((c.runs.back().line + 1) * line())) << c.xhtml;
    }
}

TEST_F(TTStyledTextTest, TheLastTextOnAFreshLineIsMeasuredAtOnce) {
    auto doc = text("<b>x</b><br/>aaa bbb ccc dd", 40);
    auto list = frames(doc->rootFrame());
    ASSERT_EQ(list.size(), 2u);
    // After the break the final text starts a fresh line and is measured whole at width 40, like
    // the single-node case, sitting one line down.
    EXPECT_EQ(list[1].what, "aaa bbb ccc dd");
    platform::Size measured =
        platform::sizeWithFont("aaa bbb ccc dd", courier.get(), platform::Size{40, platform::kTextUnlimited});
    EXPECT_EQ(list[1].bounds, (platform::Rect{{0, line()}, measured}));
    EXPECT_EQ(doc->height(), std::ceil(line() + measured.height));
}

TEST_F(TTStyledTextTest, LineBreaks) {
    auto leading = text("<br/>a<br/>", 100);
    auto list = frames(leading->rootFrame());
    ASSERT_EQ(list.size(), 1u);
    // A leading break adds no empty line, so "a" stays at y 0.
    EXPECT_EQ(list[0].bounds.origin.y, 0);

    auto twice = text("a<br/><br/>b<br/>", 100);
    list = frames(twice->rootFrame());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].what, "b");
    // The second break leaves an empty line of the font's line height.
    EXPECT_FLOAT_EQ(list[1].bounds.origin.y, line() + courier->lineHeight());
    // The document's height is the lines' sum (two of text, one empty) rounded up to a whole point.
    float lines = 2 * line() + courier->lineHeight();
    // Checking that the sum is not whole makes sure the rounding up is really exercised.
    EXPECT_NE(lines, std::ceil(lines));
    EXPECT_EQ(twice->height(), std::ceil(lines));
}

TEST_F(TTStyledTextTest, ImagesTakeTheirAttributesOrTheirLoadedSize) {
    TTURLCache::sharedCache()->storeImage(solidImage(12, 8).get(), "http://h/cached.png");
    auto doc = text("a<img src=\"http://h/i.png\"/><img src=\"http://h/j.png\" width=\"20\" height=\"10\"/>"
                    "<img src=\"http://h/cached.png\"/><br/>",
                    100);
    auto list = frames(doc->rootFrame());
    ASSERT_EQ(list.size(), 4u);
    // An image with no size attributes and nothing cached is 0×0; attributes win over the image; a
    // cached image gives its pixel size.
    EXPECT_EQ(list[1].bounds.size, (platform::Size{0, 0}));
    EXPECT_EQ(list[2].bounds.size, (platform::Size{20, 10}));
    EXPECT_EQ(list[3].bounds.size, (platform::Size{12, 8}));
    // Both unloaded images wait for a delegate.
    ASSERT_TRUE(doc->invalidImages());
    EXPECT_EQ(doc->invalidImages()->size(), 2u);

    // An image wider than the layout widens it on an empty line.
    auto wide = text("<img src=\"http://h/cached.png\" width=\"300\" height=\"5\"/>x<br/>", 100);
    list = frames(wide->rootFrame());
    ASSERT_EQ(list.size(), 2u);
    // The text after it no longer fits that line.
    EXPECT_EQ(list[1].bounds.origin, (platform::Point{0, 5}));
}

TEST_F(TTStyledTextTest, ShorterFramesMoveDownBesideATallerImage) {
    auto doc = text("ab<img src=\"http://h/i.png\" width=\"10\" height=\"30\"/><br/>c<br/>", 100);
    auto list = frames(doc->rootFrame());
    ASSERT_EQ(list.size(), 3u);
    // The text frame beside the 30-high image is moved down to y = 30 − (lineHeight − descender),
    // while the image sits after the two-glyph word at y 0.
    EXPECT_FLOAT_EQ(list[0].bounds.origin.y, 30 - (courier->lineHeight() - courier->descender()));
    EXPECT_EQ(list[1].bounds.origin, (platform::Point{word(2), 0}));
    // A line of one frame stays where it is.
    EXPECT_EQ(list[2].bounds.origin.y, 30);
}

TEST_F(TTStyledTextTest, BoldItalicAndLinkTextTakeTheirSystemFonts) {
    auto doc = text("<b>b</b> <i>i</i> <a href=\"u\">a</a> p<br/>", 200);
    std::vector<std::pair<std::string, platform::Font*>> fonts;
    for (TTStyledFrame* frame = doc->rootFrame(); frame; frame = frame->nextFrame())
        fonts.emplace_back(static_cast<TTStyledTextFrame*>(frame)->text(), frame->font());
    // The frames are "b", " ", "i", " ", "a" and " p"; the link text takes the bold system font at
    // the document's 10-point size, and plain text keeps Courier.
    ASSERT_EQ(fonts.size(), 6u);
    auto bold = platform::Font::boldSystemFontOfSize(10);
    auto italic = platform::Font::italicSystemFontOfSize(10);
    EXPECT_TRUE(fonts[0].second->isEqual(bold.get()));
    EXPECT_TRUE(fonts[2].second->isEqual(italic.get()));
    EXPECT_EQ(fonts[4].first, "a");
    EXPECT_TRUE(fonts[4].second->isEqual(bold.get()));
    EXPECT_TRUE(fonts[5].second->isEqual(courier.get()));
}

TEST_F(TTStyledTextTest, LayoutIsKeptUntilTheWidthOrFontChanges) {
    auto doc = text("a b c<br/>", 100);
    Ref<TTStyledFrame> held(doc->rootFrame());
    // Setting the same width and font keeps the existing root frame; a new width marks the layout
    // needed and rebuilds the frames on the next access.
    doc->setWidth(100);
    doc->setFont(courier.get());
    EXPECT_EQ(doc->rootFrame(), held.get());
    doc->setWidth(50);
    EXPECT_TRUE(doc->needsLayout());
    EXPECT_NE(doc->rootFrame(), held.get());
    held.reset(doc->rootFrame());
    // At 20 points "a b c" still fits one line at width 100, and that line is taller than a
    // 10-point line.
    doc->setFont(platform::Font::fontWithName("Courier", 20).get());
    EXPECT_GT(doc->height(), std::ceil(line()));
}

TEST_F(TTStyledTextTest, TopLevelEditing) {
    auto doc = platform::make<TTStyledText>();
    doc->init();
    auto node = [](const char* value) {
        auto n = platform::make<TTStyledTextNode>();
        n->initWithText(value);
        return n;
    };
    // An index past the end appends (5 into an empty list, 99 at the end), 0 prepends, and 2
    // inserts before the third node, so the letters come out in order.
    doc->insertChild(node("b").get(), 5);
    doc->addText("d");
    doc->insertChild(node("a").get(), 0);
    doc->insertChild(node("c").get(), 2);
    doc->insertChild(node("e").get(), 99);
    EXPECT_EQ(dumpStyledNodes(doc->rootNode()), "\"a\" \"b\" \"c\" \"d\" \"e\"");
    auto span = platform::make<TTStyledInline>();
    span->initWithText("s");
    span->setStyleClassName("k");
    doc->addChild(span.get());
    // getElementByClassName finds the appended inline by its class.
    EXPECT_EQ(doc->getElementByClassName("k"), span.get());
}

TEST_F(TTStyledTextTest, ConstructorsAnswerNoneWithoutNodes) {
    EXPECT_FALSE(TTStyledText::textFromXHTML(""));
    EXPECT_FALSE(TTStyledText::textWithURLs(""));
    // With line breaks on, http URLs are linked, and description joins the text nodes' text while
    // adding nothing for the br.
    auto plain = TTStyledText::textWithURLs("see http://h/x now\nok", true);
    ASSERT_TRUE(plain);
    EXPECT_EQ(dumpStyledNodes(plain->rootNode()),
              "\"see \" link(http://h/x)[\"http://h/x\"] \" now\" br \"ok\"");
    EXPECT_EQ(plain->description(), "see http://h/x nowok");
    // With both flags false the URL stays plain text.
    auto noLinks = TTStyledText::textFromXHTML("http://h/ a", false, false);
    EXPECT_EQ(dumpStyledNodes(noLinks->rootNode()), "\"http://h/ a\"");
}

TEST_F(TTStyledTextTest, GetFrameForNode) {
    auto doc = text("a <b>bold</b> <img src=\"http://h/i.png\"/>", 100);
    EXPECT_EQ(doc->getFrameForNode(doc->rootNode()), nullptr); // not laid out yet
    doc->layoutIfNeeded();
    auto* bold = static_cast<TTStyledElement*>(doc->rootNode()->nextSibling());
    // The frame for the bold element's text node is a text frame whose element() is the bold node.
    TTStyledFrame* frame = doc->getFrameForNode(bold->firstChild());
    ASSERT_TRUE(frame);
    EXPECT_EQ(static_cast<TTStyledTextFrame*>(frame)->text(), "bold");
    EXPECT_EQ(frame->element(), bold);
    TTStyledNode* image = bold->nextSibling()->nextSibling();
    ASSERT_TRUE(doc->getFrameForNode(image));
    EXPECT_TRUE(dynamic_cast<TTStyledImageFrame*>(doc->getFrameForNode(image)));
    // No styled element here, so nothing boxes the point.
    EXPECT_EQ(doc->hitTest(platform::Point{1, 1}), nullptr);
}

TEST_F(TTStyledTextTest, CachedImagesArriveWithOneCallOnceADelegateIsSet) {
    TTURLCache::sharedCache()->storeImage(solidImage(4, 4).get(), "http://h/a.png");
    TTURLCache::sharedCache()->storeImage(solidImage(4, 4).get(), "http://h/b.png");
    auto doc = text("x<img src=\"http://h/c.png\"/><img src=\"http://h/d.png\"/>", 100);
    doc->layoutIfNeeded();
    // Stored after the nodes were made: the layout finds them still without an image.
    TTURLCache::sharedCache()->storeImage(solidImage(4, 4).get(), "http://h/c.png");
    TTURLCache::sharedCache()->storeImage(solidImage(4, 4).get(), "http://h/d.png");
    // loadImages still leaves both images listed as invalid.
    doc->loadImages();
    ASSERT_TRUE(doc->invalidImages());
    EXPECT_EQ(doc->invalidImages()->size(), 2u);

    auto delegate = platform::make<RecordingDelegate>();
    // Setting a delegate is what fills both images from the cache, and both arrive with a single
    // notification.
    doc->setDelegate(delegate.get());
    EXPECT_EQ(delegate->calls, 1);
    EXPECT_EQ(delegate->last, doc.get());
    auto* first = static_cast<TTStyledImageNode*>(doc->rootNode()->nextSibling());
    EXPECT_TRUE(first->image());
    EXPECT_TRUE(static_cast<TTStyledImageNode*>(first->nextSibling())->image());
    // The delegate is not kept.
    delegate = nullptr;
    EXPECT_EQ(doc->delegate(), nullptr);
}

TEST_F(TTStyledTextTest, AHundredThousandNodeTextLaysOutAndFrees) {
    auto doc = platform::make<TTStyledText>();
    doc->init();
    Ref<TTStyledNode> chain;
    // Each new node takes the chain so far as its next sibling, so the last node made is the root
    // of a 100,000-node list. At 100 glyph widths per line, 100,000 one-glyph nodes fill 1,000
    // lines.
    for (int i = 0; i < 100000; ++i) {
        auto node = platform::make<TTStyledTextNode>();
        node->initWithText("a", chain.get());
        chain = node;
    }
    doc->setRootNode(chain.get());
    chain = nullptr;
    doc->setFont(courier.get());
    doc->setWidth(word(1) * 100);
    EXPECT_EQ(doc->height(), std::ceil(1000 * line()));
    // Releasing the document frees the long sibling list within the test.
    doc = nullptr;
}

// Pixels of a text drawn into an image of its own.
struct Drawn {
    Ref<platform::Image> image;
    int inkedColumns = 0;
};
Drawn draw(TTStyledText* text, platform::Size size, const std::string& name) {
    // Draws at (2, 2) into an offscreen context, then counts columns that hold at least one pixel
    // with alpha above 64, as a measure of how wide the ink spreads.
    platform::beginImageContext(size);
    text->drawAtPoint(platform::Point{2, 2});
    Drawn drawn{platform::imageFromCurrentImageContext()};
    platform::endImageContext();
    const platform::Image& image = *drawn.image;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // In RGBA8 the byte offset is (y × width + x) × 4, and +3 is alpha; for example, pixel
            // (3, 1) in a 160-wide image has its alpha at (160 + 3) × 4 + 3 = 655.
            if (image.data()[(static_cast<size_t>(y) * image.width() + x) * 4 + 3] > 64) {
                ++drawn.inkedColumns;
                break;
            }
        }
    }
    // Kept for a look when PARKDASH_FRAME_DIR names a folder.
    const char* dir = std::getenv("PARKDASH_FRAME_DIR");
    // An empty value counts as unset.
    if (dir && *dir)
        platform::writeFileAtomically(std::string(dir) + "/" + name + ".png", image.pngRepresentation());
    return drawn;
}

TEST_F(TTStyledTextTest, ABoldWordInksWiderThanThePlainWord) {
    auto system = platform::Font::systemFontOfSize(20);
    // Width 0 keeps both documents on one line at 20 points; the bold one must ink more columns
    // than the plain one.
    auto plain = text("word word", 0);
    plain->setFont(system.get());
    auto bold = text("<b>word word</b>", 0);
    bold->setFont(system.get());
    Drawn plainInk = draw(plain.get(), {160, 30}, "styled-text-plain");
    Drawn boldInk = draw(bold.get(), {160, 30}, "styled-text-bold");
    EXPECT_GT(plainInk.inkedColumns, 40);
    EXPECT_GT(boldInk.inkedColumns, plainInk.inkedColumns);
}

Ref<TTStyledText> archivedAndRead(TTStyledText* text) {
    // Round-trips one document through the keyed archiver; a failed read gives a null reference.
    platform::Bytes bytes = platform::KeyedArchiver::archivedDataWithRootObject(platform::Value(text));
    return platform::KeyedUnarchiver::unarchiveObjectWithData(bytes).objectAs<TTStyledText>();
}

// True when every node below `first` has the element that holds it as its parent.
bool parentsLinked(const TTStyledNode* first, const TTStyledNode* parent) {
    for (const TTStyledNode* node = first; node; node = node->nextSibling()) {
        // Checks every sibling, then recurses into each element's children with that element as
        // the expected parent.
        if (node->parentNode() != parent) return false;
        auto* element = dynamic_cast<const TTStyledElement*>(node);
        if (element && !parentsLinked(element->firstChild(), element)) return false;
    }
    return true;
}

TEST_F(TTStyledTextTest, ArchivingKeepsEveryNodeKindAndItsFields) {
    // Built by hand: a link with a class, an inline block, an element with no more specific kind,
    // and an empty text node, to cover kinds and fields that the XHTML cases here do not produce.
    auto hotLink = platform::make<TTStyledLinkNode>();
    hotLink->initWithText("hot", "tt://hot");
    hotLink->setStyleClassName("hotLink:");
    auto box = platform::make<TTStyledInlineBlock>();
    box->initWithText("boxed");
    auto built = platform::make<TTStyledText>();
    built->initWithNode(hotLink.get());
    built->addChild(box.get());
    built->addChild(platform::make<TTStyledElement>().get());
    built->addText("");

    struct Case {
        const char* name;
        Ref<TTStyledText> text;
    };
    const std::vector<Case> cases = {
        {"inline", text("Meet <b>Ann</b> and <i>Bo</i> at <a href=\"tt://map\">the <b>old</b> park</a>", 0)},
        {"classes",
         text("<span class=\"tag\">x</span><div class=\"box\">y<br class=\"gap\"/>z</div><p>q</p>", 0)},
        {"button and image",
         text("<button href=\"tt://go\">Go</button><img class=\"pic\" src=\"http://h/p.png\" width=\"20\" "
              "height=\"10\"/>&amp; &lt;",
              0)},
        {"plain text", TTStyledText::textWithURLs("one\r\ntwo \x01\t http://h/x end\n", true)},
        {"built", built},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.text);
        Ref<TTStyledText> back = archivedAndRead(c.text.get());
        ASSERT_TRUE(back);
        EXPECT_EQ(dumpStyledNodes(back->rootNode()), dumpStyledNodes(c.text->rootNode()));
        EXPECT_TRUE(parentsLinked(back->rootNode(), nullptr));
    }
    Ref<TTStyledText> back = archivedAndRead(built.get());
    ASSERT_TRUE(back);
    auto* link = dynamic_cast<TTStyledLinkNode*>(back->rootNode());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->styleClassName(), "hotLink:");
    TTStyledNode* inlineBlock = link->nextSibling();
    EXPECT_TRUE(dynamic_cast<TTStyledInlineBlock*>(inlineBlock));
    TTStyledNode* plainElement = inlineBlock->nextSibling();
    ASSERT_TRUE(plainElement);
    // typeid checks the exact class, so the plain element must not come back as one of its
    // subclasses.
    EXPECT_EQ(typeid(*plainElement), typeid(TTStyledElement));
}

TEST_F(TTStyledTextTest, ARestoredTextLaysOutAsTheOriginalAndKeepsNoLayout) {
    Ref<TTStyledText> original = text("A <b>bold</b> word and <a href=\"tt://x\">a link</a><br/>below", 60);
    Ref<TTStyledText> back = archivedAndRead(original.get());
    ASSERT_TRUE(back);
    // The archive keeps nodes only: the restored document needs layout and has no width or font
    // until they are set, after which its frames match the original's one for one.
    EXPECT_TRUE(back->needsLayout());
    EXPECT_EQ(back->width(), 0.f);
    EXPECT_EQ(back->font(), nullptr);
    back->setFont(courier.get());
    back->setWidth(60);
    std::vector<FrameRecord> want = frames(original->rootFrame()), got = frames(back->rootFrame());
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].what, want[i].what) << i;
        EXPECT_EQ(got[i].bounds, want[i].bounds) << i;
    }
    EXPECT_EQ(back->height(), original->height());
}

TEST_F(TTStyledTextTest, DocumentsSharingTheTailOfAListReadBackSharingIt) {
    Ref<TTStyledText> whole = text("a <b>b</b> c", 0);
    auto tail = platform::make<TTStyledText>();
    // The tail document's root is the second node of the whole document's list; after one archive
    // of both, it must read back as the same object as the whole's second node.
    tail->initWithNode(whole->rootNode()->nextSibling());
    platform::Bytes bytes =
        platform::KeyedArchiver::archivedDataWithRootObject(platform::Value::Array{whole, tail});
    platform::Value back = platform::KeyedUnarchiver::unarchiveObjectWithData(bytes);
    ASSERT_TRUE(back.isArray());
    ASSERT_EQ(back.asArray().size(), 2u);
    Ref<TTStyledText> wholeBack = back.asArray()[0].objectAs<TTStyledText>();
    Ref<TTStyledText> tailBack = back.asArray()[1].objectAs<TTStyledText>();
    ASSERT_TRUE(wholeBack && tailBack);
    EXPECT_EQ(dumpStyledNodes(wholeBack->rootNode()), "\"a \" b[\"b\"] \" c\"");
    EXPECT_EQ(tailBack->rootNode(), wholeBack->rootNode()->nextSibling());
}

// Writes its list under the document's class name, as a damaged or forged archive could.
class ForgedText : public platform::Object, public platform::Coding {
public:
    // Encodes whatever value it holds under the "nodes" key with the document's class name, so the
    // unarchiver decodes it with the document's own rules.
    explicit ForgedText(platform::Value nodes) : nodes_(std::move(nodes)) {}
    std::string_view className() const override { return "TTStyledText"; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override {
        coder.encodeValue(nodes_, "nodes");
    }
    bool initWithCoder(platform::KeyedUnarchiver&) override { return false; }

private:
    platform::Value nodes_;
};

TEST_F(TTStyledTextTest, AnArchiveThatPlacesANodeTwiceOrHoldsANonNodeIsRefused) {
    auto word = platform::make<TTStyledTextNode>();
    word->initWithText("w");
    auto bold = platform::make<TTStyledBoldNode>();
    bold->init();
    bold->addChild(word.get());
    auto loose = platform::make<TTStyledTextNode>();
    loose->initWithText("l");
    struct Case {
        const char* name;
        platform::Value nodes;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"twice in one list", platform::Value::Array{loose, loose}, "holds a node twice"},
        {"a child and a top-level node", platform::Value::Array{bold, word}, "already in another list"},
        {"not a node", platform::Value::Array{loose, "text"}, "not a node"},
        {"not a list", platform::Value("text"), "is not a list"},
    };
    // Registers the document's coding classes before decoding, so the class name written by
    // ForgedText resolves to the document's decoder.
    TTStyledText::registerCodingClasses();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the log for each case so each check sees only that case's message.
        log.clear();
        platform::Bytes bytes = platform::KeyedArchiver::archivedDataWithRootObject(
            platform::Value(platform::make<ForgedText>(c.nodes)));
        // Each case must make unarchiving answer null and log its reason: a node placed twice in
        // one list, a node already a child of another element, a non-node entry, or a value that
        // is not a list.
        EXPECT_TRUE(platform::KeyedUnarchiver::unarchiveObjectWithData(bytes).isNull());
        EXPECT_TRUE(log.contains(c.logged));
    }
}

} // namespace tt_styled_text_test
