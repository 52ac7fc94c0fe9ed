/*
 * Keeps the top-level node list of a styled text, lays it out lazily into frames through
 * TTStyledLayout for a width and font, and draws and hit-tests those frames. Changing the width or
 * font drops the frames, and rootFrame or height lays out again when next asked. Each layout hands
 * back the image nodes that still need an image. loadImages fills them from the URL cache or sends
 * requests with this object as their delegate, and each request is tracked from its start until it
 * finishes, fails or is cancelled. Archiving writes only the top-level list, under "nodes".
 */
#include "uitoolkit/style/TTStyledText.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/foundation/Exception.h"
#include "platform/ui/GraphicsContext.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLImageResponse.h"
#include "uitoolkit/style/TTStyledBoldNode.h"
#include "uitoolkit/style/TTStyledButtonNode.h"
#include "uitoolkit/style/TTStyledImageFrame.h"
#include "uitoolkit/style/TTStyledImageNode.h"
#include "uitoolkit/style/TTStyledItalicNode.h"
#include "uitoolkit/style/TTStyledLineBreakNode.h"
#include "uitoolkit/style/TTStyledLinkNode.h"
#include "uitoolkit/style/TTStyledTextFrame.h"
#include "uitoolkit/style/TTStyledTextNode.h"
#include "uitoolkit/style/TTStyledTextParser.h"

// Null when the parser made no node. `lineBreaks` and `URLs` are passed to it as options.
platform::Ref<TTStyledText> TTStyledText::textFromXHTML(std::string_view source, bool lineBreaks, bool URLs) {
    auto parser = platform::make<TTStyledTextParser>();
    parser->setParseLineBreaks(lineBreaks);
    parser->setParseURLs(URLs);
    parser->parseXHTML(source);
    if (!parser->rootNode()) return nullptr;
    auto text = platform::make<TTStyledText>();
    text->initWithNode(parser->rootNode());
    return text;
}

// Plain text, with URL parsing always on.
platform::Ref<TTStyledText> TTStyledText::textWithURLs(std::string_view source, bool lineBreaks) {
    auto parser = platform::make<TTStyledTextParser>();
    parser->setParseLineBreaks(lineBreaks);
    parser->setParseURLs(true);
    parser->parseText(source);
    if (!parser->rootNode()) return nullptr;
    auto text = platform::make<TTStyledText>();
    text->initWithNode(parser->rootNode());
    return text;
}

// Every construction calls this, but the classes are registered once per process, before any
// unarchiving by class name.
TTStyledText::TTStyledText() {
    registerCodingClasses();
}

// Any requests still out are cancelled, and the cancel callbacks find no request list because
// stopLoadingImages has already taken it.
TTStyledText::~TTStyledText() {
    stopLoadingImages();
}

bool TTStyledText::initWithNode(TTStyledNode* rootNode) {
    rootNode_.reset(rootNode);
    return true;
}

// Walks to the end of the list on every call. The child, together with any siblings it already
// has, is linked after the last node.
void TTStyledText::addChild(TTStyledNode* child) {
    PLATFORM_ASSERT(child, "A styled text was given no node to add.");
    if (!rootNode_) {
        rootNode_.reset(child);
        return;
    }
    TTStyledNode* last = rootNode_.get();
    while (last->nextSibling())
        last = last->nextSibling();
    last->setNextSibling(child);
}

void TTStyledText::addText(std::string_view text) {
    auto node = platform::make<TTStyledTextNode>();
    node->initWithText(text);
    addChild(node.get());
}

// Index 0 puts the child first, and an index past the end appends it. With A,B,C and index 2,
// `before` moves from A to B, so the child lands between B and C. The child's own next sibling is
// replaced.
void TTStyledText::insertChild(TTStyledNode* child, size_t index) {
    PLATFORM_ASSERT(child, "A styled text was given no node to insert.");
    if (!rootNode_) {
        rootNode_.reset(child);
    } else if (index == 0) {
        // The old first node is linked to the child before rootNode_ lets it go, so the list is
        // held throughout.
        child->setNextSibling(rootNode_.get());
        rootNode_.reset(child);
    } else {
        TTStyledNode* before = rootNode_.get();
        for (size_t i = 1; i < index && before->nextSibling(); ++i)
            before = before->nextSibling();
        // The tail is linked to the child before the child is hooked in, so the tail is never left
        // unowned.
        child->setNextSibling(before->nextSibling());
        before->setNextSibling(child);
    }
}

TTStyledElement* TTStyledText::getElementByClassName(const std::string& className) const {
    return TTStyledElement::elementByClassNameInList(rootNode_.get(), className);
}

// The outerText of each top-level node, joined with no separator.
std::string TTStyledText::description() const {
    std::string text;
    for (TTStyledNode* node = rootNode_.get(); node; node = node->nextSibling())
        text += node->outerText();
    return text;
}

// With the frames gone, the next rootFrame or height call lays out again.
void TTStyledText::setNeedsLayout() {
    rootFrame_ = nullptr;
    height_ = 0;
}

void TTStyledText::layoutIfNeeded() {
    if (!rootFrame_) layoutFrames();
}

// A width of 0 lays out with no limit. Without a font of its own, the layout keeps its default.
// The height is rounded up, so 20.3 gives 21. The layout's image list then feeds loadImages.
void TTStyledText::layoutFrames() {
    auto layout = platform::make<TTStyledLayout>();
    layout->initWithRootNode(rootNode_.get());
    layout->setWidth(width_);
    if (font_) layout->setFont(font_.get());
    layout->layout(rootNode_.get());
    rootFrame_.reset(layout->rootFrame());
    height_ = std::ceil(layout->height());
    invalidImages_ = layout->invalidImages();
    loadImages();
}

TTStyledFrame* TTStyledText::rootFrame() {
    layoutIfNeeded();
    return rootFrame_.get();
}

float TTStyledText::height() {
    layoutIfNeeded();
    return height_;
}

// An unchanged width keeps the current frames.
void TTStyledText::setWidth(float width) {
    if (width == width_) return;
    width_ = width;
    setNeedsLayout();
}

void TTStyledText::setFont(platform::Font* font) {
    if (font == font_.get()) return;
    font_.reset(font);
    setNeedsLayout();
}

// The second argument is not used. Without a current context nothing is drawn and no layout
// happens. The frames draw in their own bounds, shifted to `point`.
void TTStyledText::drawAtPoint(platform::Point point, bool) {
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!context) return;
    TTStyledFrame* first = rootFrame();
    context->saveGState();
    context->translateCTM(point.x, point.y);
    for (TTStyledFrame* frame = first; frame; frame = frame->nextFrame())
        frame->drawInRect(frame->bounds());
    context->restoreGState();
}

TTStyledBoxFrame* TTStyledText::hitTest(platform::Point point) {
    TTStyledFrame* first = rootFrame();
    return first ? first->hitTest(point) : nullptr;
}

// Searches the current frames only, with no layout, so before any layout it finds nothing.
TTStyledFrame* TTStyledText::getFrameForNode(TTStyledNode* node) const {
    return getFrameForNode(node, rootFrame_.get());
}

// Only box frames are searched inside. The first match in frame order is returned, so a node whose
// text spans several frames gives its first one.
TTStyledFrame* TTStyledText::getFrameForNode(TTStyledNode* node, TTStyledFrame* frame) {
    for (; frame; frame = frame->nextFrame()) {
        if (auto* box = dynamic_cast<TTStyledBoxFrame*>(frame)) {
            if (box->element() == node) return box;
            if (TTStyledFrame* inner = getFrameForNode(node, box->firstChildFrame())) return inner;
        } else if (auto* text = dynamic_cast<TTStyledTextFrame*>(frame)) {
            if (text->node() == node) return text;
        } else if (auto* image = dynamic_cast<TTStyledImageFrame*>(frame)) {
            if (image->imageNode() == node) return image;
        }
    }
    return nullptr;
}

// Each new delegate restarts image loading. With none, loadImages only stops requests already out.
void TTStyledText::setDelegate(TTStyledTextDelegate* delegate) {
    if (delegate == delegate_.get()) return;
    delegate_ = delegate;
    loadImages();
}

// Runs after each layout and each delegate change. It first cancels requests already out, so their
// nodes join the list again and are asked for afresh.
void TTStyledText::loadImages() {
    stopLoadingImages();
    if (!delegate_ || !invalidImages_ || invalidImages_->empty()) return;
    // The delegate may let the document go from a callback.
    platform::Ref<TTStyledText> keep(this);
    // Moved out, so the nodes handled here leave the invalid list. Nodes that are gone or have no
    // URL are dropped from it for good.
    std::shared_ptr<TTStyledImageList> waiting = std::move(invalidImages_);
    bool arrived = false;
    for (const auto& weakNode : *waiting) {
        platform::Ref<TTStyledImageNode> node = weakNode.lock();
        if (!node || node->URL().empty()) continue;
        if (platform::Ref<platform::Image> image = TTURLCache::sharedCache()->imageForURL(node->URL())) {
            node->setImage(image.get());
            arrived = true;
            continue;
        }
        platform::Ref<TTURLRequest> request = TTURLRequest::requestWithURL(node->URL(), this);
        // The node rides on the request, so the finish callback can give it the image and
        // stopLoadingImages can list it again.
        request->setUserInfo(node.get());
        request->setResponse(platform::make<TTURLImageResponse>().get());
        request->send();
    }
    // A single display request covers every image taken from the cache.
    if (arrived) {
        if (TTStyledTextDelegate* delegate = delegate_.get()) delegate->styledTextNeedsDisplay(this);
    }
}

// Afterwards invalidImages_ always exists, even when no request was out.
void TTStyledText::stopLoadingImages() {
    // Taken away first, so that the cancel callbacks find no list.
    std::unique_ptr<std::vector<platform::Ref<TTURLRequest>>> requests = std::move(imageRequests_);
    if (!invalidImages_) invalidImages_ = std::make_shared<TTStyledImageList>();
    if (!requests) return;
    for (const platform::Ref<TTURLRequest>& request : *requests) {
        if (auto* node = dynamic_cast<TTStyledImageNode*>(request->userInfo()))
            invalidImages_->emplace_back(node);
        request->cancel();
    }
}

// The list is made on the first start and holds each request until its finish, failure or cancel.
void TTStyledText::requestDidStartLoad(TTURLRequest* request) {
    if (!imageRequests_) imageRequests_ = std::make_unique<std::vector<platform::Ref<TTURLRequest>>>();
    imageRequests_->emplace_back(request);
}

void TTStyledText::requestDidFinishLoad(TTURLRequest* request) {
    // Kept alive because the delegate may let this document go while it is being told.
    platform::Ref<TTStyledText> keep(this);
    auto* response = dynamic_cast<TTURLImageResponse*>(request->response());
    if (auto* node = dynamic_cast<TTStyledImageNode*>(request->userInfo())) {
        // The node takes the image only from an image response that has one, but the delegate is
        // told to redisplay either way.
        if (response && response->image()) node->setImage(response->image());
    }
    forgetRequest(request);
    if (TTStyledTextDelegate* delegate = delegate_.get()) delegate->styledTextNeedsDisplay(this);
}

// A failed load leaves the node without an image and off the invalid list.
void TTStyledText::request(TTURLRequest* request, platform::Error*) {
    forgetRequest(request);
}

void TTStyledText::requestDidCancelLoad(TTURLRequest* request) {
    forgetRequest(request);
}

// Removes every entry for the request. Nothing happens while stopLoadingImages holds the list,
// because the list is then absent.
void TTStyledText::forgetRequest(TTURLRequest* request) {
    if (!imageRequests_) return;
    auto& list = *imageRequests_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const platform::Ref<TTURLRequest>& r) { return r.get() == request; }),
               list.end());
}

void TTStyledText::encodeWithCoder(platform::KeyedArchiver& coder) const {
    // An empty list writes no key at all.
    TTStyledNode::encodeList(coder, rootNode_.get(), "nodes");
}

// A missing key gives an empty text with `ok` still true. `ok` is false only when decodeList
// refuses the archived list.
bool TTStyledText::initWithCoder(platform::KeyedUnarchiver& coder) {
    bool ok = true;
    rootNode_ = TTStyledNode::decodeList(coder, "nodes", ok);
    return ok;
}

void TTStyledText::registerCodingClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        using platform::registerCodingClass;
        // These names tie archived objects to their classes, so every node class an archive may
        // hold is listed.
        registerCodingClass<TTStyledText>("TTStyledText");
        registerCodingClass<TTStyledNode>("TTStyledNode");
        registerCodingClass<TTStyledTextNode>("TTStyledTextNode");
        registerCodingClass<TTStyledElement>("TTStyledElement");
        registerCodingClass<TTStyledInline>("TTStyledInline");
        registerCodingClass<TTStyledBlock>("TTStyledBlock");
        registerCodingClass<TTStyledInlineBlock>("TTStyledInlineBlock");
        registerCodingClass<TTStyledLineBreakNode>("TTStyledLineBreakNode");
        registerCodingClass<TTStyledBoldNode>("TTStyledBoldNode");
        registerCodingClass<TTStyledItalicNode>("TTStyledItalicNode");
        registerCodingClass<TTStyledLinkNode>("TTStyledLinkNode");
        registerCodingClass<TTStyledButtonNode>("TTStyledButtonNode");
        registerCodingClass<TTStyledImageNode>("TTStyledImageNode");
    });
}
