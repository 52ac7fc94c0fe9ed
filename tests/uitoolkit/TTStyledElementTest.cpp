/*
 * Tests the styled node tree, in which nodes link through nextSibling and elements keep their
 * first child, last child and each child's parent. The tests cover plain text and HTML output,
 * adding a whole chain as children, replacing and removing children while keeping lastChild and
 * parent links right, searching by class name, and freeing very long and very deep trees. The
 * helpers text() and element<T>() build nodes, and the fixture empties the shared URL caches
 * around every test.
 */
#include "uitoolkit/style/TTStyledElement.h"

#include <gtest/gtest.h>

#include "tests/uitoolkit/StyledTextDump.h"
#include "tests/support/TempSandbox.h"
#include "platform/foundation/Exception.h"
#include "uitoolkit/network/TTURLCache.h"

namespace tt_styled_element_test {

using platform::Ref;

// The optional next sibling lets nested calls build a chain in reading order: text("a", text("b"))
// gives "a" then "b".
Ref<TTStyledTextNode> text(std::string_view value, TTStyledNode* next = nullptr) {
    auto node = platform::make<TTStyledTextNode>();
    node->initWithText(value, next);
    return node;
}

// An empty value calls init and leaves the element childless; any other value calls initWithText,
// which gives one text child.
template <class T> Ref<T> element(std::string_view value = {}) {
    auto node = platform::make<T>();
    if (value.empty()) {
        node->init();
    } else {
        node->initWithText(value);
    }
    return node;
}

// Image nodes ask the shared URL cache for their image.
class TTStyledElementTest : public ::testing::Test {
protected:
    // Purging before and after each test keeps images cached by one test out of the next.
    void SetUp() override { TTURLCache::purgeSharedCaches(); }
    void TearDown() override { TTURLCache::purgeSharedCaches(); }
    fixtures::TempSandbox sandbox;
};

TEST_F(TTStyledElementTest, OuterTextAndHTML) {
    struct Case {
        const char* name;
        Ref<TTStyledNode> node;
        const char* text;
        const char* html;
    };
    auto boldThenText = element<TTStyledBoldNode>("x");
    boldThenText->setNextSibling(text("y").get());
    auto nested = element<TTStyledBlock>();
    nested->addText("a");
    nested->addChild(element<TTStyledItalicNode>("b").get());
    auto image = platform::make<TTStyledImageNode>();
    image->initWithURL("http://h/i.png");
    image->setNextSibling(text("!").get());
    auto link = platform::make<TTStyledLinkNode>();
    link->initWithText("go", "http://h/");
    // outerText covers only the node itself, while outerHTML also includes the siblings after it:
    // the "text" case gives "a b" as text but "a b c" as HTML. Elements render as div, or as
    // <div/> when empty, and an image has no text.
    Case cases[] = {
        {"empty element", element<TTStyledElement>(), "", "<div/>"},
        {"text", text("a b", text(" c").get()), "a b", "a b c"},
        {"bold then text", boldThenText, "x", "<div>x</div>y"},
        {"nested", nested, "ab", "<div>a<div>b</div></div>"},
        {"image", image, "", "<img src=\"http://h/i.png\"/>!"},
        {"link", link, "go", "<div>go</div>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.node->outerText(), c.text) << c.name;
        EXPECT_EQ(c.node->outerHTML(), c.html) << c.name;
    }
    // Each kind of node has its own description form: <url> for a link, *text* for bold, (url) for
    // an image.
    EXPECT_EQ(link->description(), "<http://h/>");
    EXPECT_EQ(element<TTStyledBoldNode>("x")->description(), "*x*");
    EXPECT_EQ(image->description(), "(http://h/i.png)");
}

TEST_F(TTStyledElementTest, AddChildTakesAWholeChainAsChildren) {
    auto parent = element<TTStyledInline>("a");
    auto chain = text("b", text("c", text("d").get()).get());
    // Passing a chain's head adds every node in that chain, each one parented to the element, and
    // lastChild becomes the chain's end, "d".
    parent->addChild(chain.get());
    EXPECT_EQ(dumpStyledNodes(parent->firstChild()), "\"a\" \"b\" \"c\" \"d\"");
    for (TTStyledNode* node = parent->firstChild(); node; node = node->nextSibling())
        EXPECT_EQ(node->parentNode(), parent.get()) << node->outerText();
    EXPECT_EQ(parent->lastChild()->outerText(), "d");
    // findLastSibling follows nextSibling from the node given until it reaches the end.
    EXPECT_EQ(parent->findLastSibling(parent->firstChild()), parent->lastChild());
    parent->addText("e");
    EXPECT_EQ(parent->lastChild()->outerText(), "e");
    // A node linked after the last child from outside is kept by the next addition.
    parent->lastChild()->setNextSibling(text("f").get());
    parent->addText("g");
    // "abcdefg" shows f kept ahead of g, so an addition walks from lastChild on to the real end of
    // the list.
    EXPECT_EQ(parent->outerText(), "abcdefg");
    EXPECT_EQ(parent->lastChild()->outerText(), "g");
    EXPECT_EQ(parent->lastChild()->ancestorOrSelfWithClass<TTStyledInline>(), parent.get());
    EXPECT_EQ(parent->lastChild()->ancestorOrSelfWithClass<TTStyledBoldNode>(), nullptr);
    // A null child is rejected with AssertionFailure instead of being added.
    EXPECT_THROW(parent->addChild(nullptr), platform::AssertionFailure);
}

// A parent of three text children "a", "b", "c".
Ref<TTStyledElement> threeChildren() {
    auto parent = element<TTStyledElement>();
    for (const char* value : {"a", "b", "c"})
        parent->addText(value);
    return parent;
}

TEST_F(TTStyledElementTest, ReplaceChild) {
    struct Case {
        int old;           // index of the child replaced
        bool withNew;      // else removed
        const char* after; // the children afterwards
        const char* last;
    };
    // Each of the three indices is replaced with "n" or removed; lastChild changes only in the
    // cases that touch index 2.
    const Case cases[] = {
        {0, true, "\"n\" \"b\" \"c\"", "c"}, {0, false, "\"b\" \"c\"", "c"},
        {1, true, "\"a\" \"n\" \"c\"", "c"}, {1, false, "\"a\" \"c\"", "c"},
        {2, true, "\"a\" \"b\" \"n\"", "n"}, {2, false, "\"a\" \"b\"", "b"},
    };
    for (const Case& c : cases) {
        auto parent = threeChildren();
        TTStyledNode* old = parent->firstChild();
        for (int i = 0; i < c.old; ++i)
            old = old->nextSibling();
        // Holding the old child lets the test check it afterwards: once out of the list, it has no
        // next sibling and no parent.
        Ref<TTStyledNode> kept(old);
        auto replacement = text("n");
        parent->replaceChild(old, c.withNew ? replacement.get() : nullptr);
        EXPECT_EQ(dumpStyledNodes(parent->firstChild()), c.after) << c.old << c.withNew;
        EXPECT_EQ(parent->lastChild()->outerText(), c.last) << c.old << c.withNew;
        EXPECT_EQ(kept->nextSibling(), nullptr);
        EXPECT_EQ(kept->parentNode(), nullptr);
        for (TTStyledNode* node = parent->firstChild(); node; node = node->nextSibling())
            EXPECT_EQ(node->parentNode(), parent.get());
    }
}

TEST_F(TTStyledElementTest, ReplacingTheOnlyChildWithNoneEmptiesTheElement) {
    auto parent = element<TTStyledElement>("only");
    parent->replaceChild(parent->firstChild(), nullptr);
    EXPECT_EQ(parent->firstChild(), nullptr);
    EXPECT_EQ(parent->lastChild(), nullptr);
    EXPECT_EQ(parent->outerHTML(), "<div/>");
    parent->addText("again");
    EXPECT_EQ(parent->outerText(), "again");

    auto stranger = text("x");
    auto other = threeChildren();
    // Replacing a node that is not among the children leaves the list as it was.
    other->replaceChild(stranger.get(), nullptr);
    EXPECT_EQ(dumpStyledNodes(other->firstChild()), "\"a\" \"b\" \"c\"");
}

TEST_F(TTStyledElementTest, ReplacingAChildWithItselfOrItsNextSiblingLosesNothing) {
    auto parent = threeChildren();
    // Replacing a child with itself keeps all three.
    parent->replaceChild(parent->firstChild(), parent->firstChild());
    EXPECT_EQ(dumpStyledNodes(parent->firstChild()), "\"a\" \"b\" \"c\"");
    TTStyledNode* b = parent->firstChild()->nextSibling();
    // Replacing b with its own next sibling removes b and leaves a, c, with c still last.
    parent->replaceChild(b, b->nextSibling());
    EXPECT_EQ(dumpStyledNodes(parent->firstChild()), "\"a\" \"c\"");
    EXPECT_EQ(parent->lastChild()->outerText(), "c");
    // Replacing the first child with the last leaves c alone, as both first and last child.
    parent->replaceChild(parent->firstChild(), parent->lastChild());
    EXPECT_EQ(dumpStyledNodes(parent->firstChild()), "\"c\"");
    EXPECT_EQ(parent->lastChild(), parent->firstChild());
}

TEST_F(TTStyledElementTest, GetElementByClassNameSearchesDepthFirstInDocumentOrder) {
    auto root = element<TTStyledBlock>();
    auto outer = element<TTStyledInline>("x");
    auto inner = element<TTStyledBoldNode>("y");
    inner->setStyleClassName("c");
    outer->addChild(inner.get());
    auto later = element<TTStyledInline>("z");
    later->setStyleClassName("c");
    root->addText("t");
    root->addChild(outer.get());
    root->addChild(later.get());
    // inner is found before later, because the search goes down into outer's children before it
    // moves on to the next sibling.
    EXPECT_EQ(root->getElementByClassName("c"), inner.get());
    EXPECT_EQ(root->getElementByClassName("none"), nullptr);
    // An empty class name matches no element, not even the ones whose class was never set.
    EXPECT_EQ(root->getElementByClassName(""), nullptr);
}

TEST_F(TTStyledElementTest, LongListsAndDeepNestingFreeWithoutRecursion) {
    auto parent = element<TTStyledElement>();
    Ref<TTStyledNode> chain;
    // Each step puts the new node in front, so after the loop the chain is 100000 "w " nodes with
    // the last one built at its head.
    for (int i = 0; i < 100000; ++i)
        chain = text("w ", chain.get());
    parent->addChild(chain.get());
    // Each "w " adds 2 characters, and the element's own "<div>" and "</div>" add 5 + 6 = 11,
    // giving 200011.
    EXPECT_EQ(parent->outerHTML().size(), 2u * 100000 + 11);
    EXPECT_EQ(parent->getElementByClassName("missing"), nullptr);
    chain = nullptr;

    Ref<TTStyledElement> deep = element<TTStyledElement>("leaf");
    // Each pass wraps the current tree in a new inline element, building 100000 levels; the test
    // passes only if freeing all of them finishes.
    for (int i = 0; i < 100000; ++i) {
        auto wrapper = element<TTStyledInline>();
        wrapper->addChild(deep.get());
        deep = wrapper;
    }
    // A node held from outside outlives the list it was in.
    Ref<TTStyledNode> held(parent->lastChild());
    parent = nullptr;
    deep = nullptr;
    EXPECT_EQ(held->outerText(), "w ");
    // Once its parent is freed, the held node survives with parentNode cleared to null.
    EXPECT_EQ(held->parentNode(), nullptr);
}

} // namespace tt_styled_element_test
