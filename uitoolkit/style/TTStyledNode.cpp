#include "uitoolkit/style/TTStyledNode.h"

#include <unordered_set>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"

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

void TTStyledNode::encodeList(platform::KeyedArchiver& coder, const TTStyledNode* first,
                              std::string_view key) {
    if (!first) return;
    platform::Value::Array list;
    for (const TTStyledNode* node = first; node; node = node->nextSibling())
        list.emplace_back(const_cast<TTStyledNode*>(node));
    coder.encodeValue(platform::Value(std::move(list)), key);
}

platform::Ref<TTStyledNode> TTStyledNode::decodeList(platform::KeyedUnarchiver& coder, std::string_view key,
                                                     bool& ok) {
    ok = true;
    // Nothing, or a part the unarchiver refused (it logged that and refuses the whole object).
    platform::Value list = coder.decodeValue(key);
    if (list.isNull()) return nullptr;
    auto refuse = [&](const char* why) -> platform::Ref<TTStyledNode> {
        platform::log("TTStyledNode: the archived list \"%.*s\" %s", static_cast<int>(key.size()), key.data(),
                      why);
        ok = false;
        return {};
    };
    if (!list.isArray()) return refuse("is not a list");
    std::vector<platform::Ref<TTStyledNode>> nodes;
    std::unordered_set<const TTStyledNode*> seen;
    for (const platform::Value& entry : list.asArray()) {
        platform::Ref<TTStyledNode> node = entry.objectAs<TTStyledNode>();
        if (!node) return refuse("holds something that is not a node");
        if (!seen.insert(node.get()).second) return refuse("holds a node twice");
        nodes.push_back(std::move(node));
    }
    // An archive names a node once for every list that holds it. Two lists may share their tails (a
    // document made from a later node of another's list); anything else would link a node into a second
    // place, where it could end up owning itself.
    for (size_t i = 0; i < nodes.size(); ++i) {
        TTStyledNode* next = i + 1 < nodes.size() ? nodes[i + 1].get() : nullptr;
        if (nodes[i]->parentNode() || (nodes[i]->nextSibling() && nodes[i]->nextSibling() != next))
            return refuse("holds a node that is already in another list");
    }
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        if (!nodes[i]->nextSibling()) nodes[i]->setNextSibling(nodes[i + 1].get());
    }
    return nodes.empty() ? nullptr : nodes.front();
}
