/*
 * An element owns its first child through a strong reference, and each child owns the next through
 * the sibling chain, while the last child is only a weak pointer kept for appends. addChild and
 * replaceChild relink that chain and keep parent pointers and the last-child pointer in step.
 * Search, text and markup output walk the chain from the first child. Archiving writes the class
 * name and the child list, and decoding rebuilds the list through addChild. Destruction and
 * detachOwned hand the child list to a pending vector instead of freeing it through nested
 * destructors.
 */
#include "uitoolkit/style/TTStyledElement.h"

#include "platform/foundation/Exception.h"
#include "uitoolkit/style/TTStyledTextNode.h"

TTStyledElement::~TTStyledElement() {
    // A childless element has nothing to hand over.
    if (!firstChild_) return;
    std::vector<platform::Ref<TTStyledNode>> pending;
    // Moving the head of the list out leaves firstChild_ empty, so no destructor further down
    // reaches the list again.
    pending.push_back(std::move(firstChild_));
    releaseIteratively(pending);
}

bool TTStyledElement::initWithText(std::string_view text, TTStyledNode* next) {
    if (!TTStyledNode::initWithNextSibling(next)) return false;
    addText(text);
    return true;
}

void TTStyledElement::addChild(TTStyledNode* child) {
    PLATFORM_ASSERT(child, "A styled element was given no child to add.");
    if (!firstChild_) {
        // The first child becomes the owner of the whole chain that came with it.
        firstChild_.reset(child);
    } else {
        // From the last child on, so that nodes linked after it from outside are not dropped.
        findLastSibling(lastChild() ? lastChild() : firstChild_.get())->setNextSibling(child);
    }
    // The appended node may bring its own siblings, so the last child is the end of that chain and
    // not `child` itself.
    lastChild_ = findLastSibling(child);
    // Each node of the appended chain is re-parented, not only the first one.
    for (TTStyledNode* node = child; node; node = node->nextSibling())
        node->setParentNode(this);
}

void TTStyledElement::addText(std::string_view text) {
    auto node = platform::make<TTStyledTextNode>();
    node->initWithText(text);
    addChild(node.get());
}

TTStyledNode* TTStyledElement::findLastSibling(TTStyledNode* sibling) const {
    while (sibling && sibling->nextSibling())
        sibling = sibling->nextSibling();
    return sibling;
}

void TTStyledElement::replaceChild(TTStyledNode* oldChild, TTStyledNode* newChild) {
    // A null old child, an empty list and a no-op replacement all return without changing
    // anything.
    if (!oldChild || !firstChild_ || newChild == oldChild) return;
    // Its own next sibling takes its place by its removal alone.
    if (newChild && newChild == oldChild->nextSibling()) newChild = nullptr;
    // `before` stays null when the old child heads the list; that is how the head case is told
    // apart below.
    TTStyledNode* before = nullptr;
    if (oldChild != firstChild_.get()) {
        before = firstChild_.get();
        while (before && before->nextSibling() != oldChild)
            before = before->nextSibling();
        // The old child was not found among the children, so the list is left untouched.
        if (!before) return;
    }
    // Both stay alive while the links change hands.
    platform::Ref<TTStyledNode> old(oldChild);
    platform::Ref<TTStyledNode> rest(oldChild->nextSibling());
    // Read before the links change, because unlinking the old child could drop the weak last-child
    // pointer.
    bool wasLast = lastChild() == oldChild;
    // The old node is cut loose so that it no longer reaches the rest of the list or this parent.
    oldChild->setNextSibling(nullptr);
    oldChild->setParentNode(nullptr);
    TTStyledNode* replacement = rest.get();
    if (newChild) {
        newChild->setParentNode(this);
        newChild->setNextSibling(rest.get());
        replacement = newChild;
    }
    if (before) {
        before->setNextSibling(replacement);
    } else {
        firstChild_.reset(replacement);
    }
    // With no new child, the node before the removed one becomes the last. If the head was removed
    // as well, `before` is null and the list is now empty.
    if (wasLast) lastChild_ = newChild ? newChild : before;
}

TTStyledElement* TTStyledElement::getElementByClassName(const std::string& className) const {
    return elementByClassNameInList(firstChild_.get(), className);
}

TTStyledElement* TTStyledElement::elementByClassNameInList(TTStyledNode* first,
                                                           const std::string& className) {
    for (TTStyledNode* node = first; node; node = node->nextSibling()) {
        auto* element = dynamic_cast<TTStyledElement*>(node);
        if (!element) continue;
        // An element with no class name never matches, not even an empty `className`.
        if (!element->styleClassName_.empty() && element->styleClassName_ == className) return element;
        // A match inside a child's subtree is returned before later siblings are looked at, which
        // gives depth-first document order.
        if (TTStyledElement* found = elementByClassNameInList(element->firstChild(), className)) return found;
    }
    return nullptr;
}

std::string TTStyledElement::outerText() const {
    std::string text;
    for (TTStyledNode* node = firstChild_.get(); node; node = node->nextSibling())
        text += node->outerText();
    return text;
}

std::string TTStyledElement::description() const {
    return firstChild_ ? firstChild_->description() : std::string();
}

void TTStyledElement::appendHTML(std::string& out) const {
    if (!firstChild_) {
        out += "<div/>";
        return;
    }
    out += "<div>";
    appendListHTML(firstChild_.get(), out);
    out += "</div>";
}

void TTStyledElement::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTStyledNode::encodeWithCoder(coder);
    if (!styleClassName_.empty()) coder.encodeValue(platform::Value(styleClassName_), "className");
    encodeList(coder, firstChild_.get(), "children");
}

bool TTStyledElement::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!TTStyledNode::initWithCoder(coder)) return false;
    styleClassName_ = coder.decodeValue("className").stringValue();
    bool ok = true;
    // decodeList reports failure through `ok`. Any children it did decode are still attached, but
    // the result is false.
    if (platform::Ref<TTStyledNode> children = decodeList(coder, "children", ok)) addChild(children.get());
    return ok;
}

void TTStyledElement::detachOwned(std::vector<platform::Ref<TTStyledNode>>& into) {
    // The weak last-child pointer is cleared together with ownership, so it never points into a
    // list that is being released.
    lastChild_ = nullptr;
    if (firstChild_) into.push_back(std::move(firstChild_));
    TTStyledNode::detachOwned(into);
}
