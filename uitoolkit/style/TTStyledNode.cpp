#include "uitoolkit/style/TTStyledNode.h"

#include "platform/foundation/Exception.h"

TTStyledNode::~TTStyledNode() {
    if (!nextSibling_) return;
    std::vector<platform::Ref<TTStyledNode>> pending;
    pending.push_back(std::move(nextSibling_));
    releaseIteratively(pending);
}

bool TTStyledNode::initWithNextSibling(TTStyledNode* nextSibling) {
    setNextSibling(nextSibling);
    return true;
}

void TTStyledNode::setNextSibling(TTStyledNode* node) {
    if (node == nextSibling_.get()) return;
    PLATFORM_ASSERT(node != this, "A styled node cannot be its own next sibling.");
    nextSibling_.reset(node);
    if (node) node->setParentNode(parentNode());
}

std::string TTStyledNode::outerHTML() const {
    std::string html;
    appendListHTML(this, html);
    return html;
}

void TTStyledNode::appendListHTML(const TTStyledNode* first, std::string& out) {
    for (const TTStyledNode* node = first; node; node = node->nextSibling())
        node->appendHTML(out);
}

void TTStyledNode::detachOwned(std::vector<platform::Ref<TTStyledNode>>& into) {
    if (nextSibling_) into.push_back(std::move(nextSibling_));
}

void TTStyledNode::releaseIteratively(std::vector<platform::Ref<TTStyledNode>>& pending) {
    while (!pending.empty()) {
        platform::Ref<TTStyledNode> node = std::move(pending.back());
        pending.pop_back();
        // Only a node this list holds last is taken apart; one held elsewhere keeps its own chains.
        if (node && node->retainCount() == 1) node->detachOwned(pending);
    }
}
