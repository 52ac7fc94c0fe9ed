// The base of every node of a styled text: a node owns the rest of its sibling chain, so the first node
// of a list holds the whole list; its parent is a zeroing reference to the element that contains it.
//
// Lists are freed, written out and searched by walking along siblings, so a text of any length frees and
// prints without deep recursion. Main thread only, like the rest of the toolkit.
//
// Keyed archiving: each node archives its own fields; a list of siblings is archived as one array by
// whoever holds it (an element its children, the document its top-level nodes), so a long list nests no
// deeper in the archive than a short one. Parents, highlights, images and frames are not archived.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Object.h"

class TTStyledNode : public platform::Object, public platform::Coding {
public:
    TTStyledNode() = default;
    ~TTStyledNode() override;

    bool init() { return initWithNextSibling(nullptr); }
    bool initWithNextSibling(TTStyledNode* nextSibling);

    TTStyledNode* nextSibling() const { return nextSibling_.get(); }
    // Nothing when given the present sibling; else the new one takes this node's parent.
    void setNextSibling(TTStyledNode* node);
    TTStyledNode* parentNode() const { return parentNode_.get(); }
    void setParentNode(TTStyledNode* node) { parentNode_ = node; }

    // This node when it is a T (or a subclass), else the nearest such ancestor; null at the top.
    template <class T> T* ancestorOrSelfWithClass() {
        for (TTStyledNode* node = this; node; node = node->parentNode()) {
            if (T* match = dynamic_cast<T*>(node)) return match;
        }
        return nullptr;
    }

    // The node's own text (siblings not included).
    virtual std::string outerText() const { return {}; }
    // This node and every following sibling as markup.
    std::string outerHTML() const;
    virtual std::string description() const { return {}; }
    virtual void performDefaultAction() {}

    void encodeWithCoder(platform::KeyedArchiver&) const override {}
    bool initWithCoder(platform::KeyedUnarchiver&) override { return true; }
    // Archives the list from `first` along its siblings under `key`; nothing when the list is empty.
    static void encodeList(platform::KeyedArchiver& coder, const TTStyledNode* first, std::string_view key);
    // The list archived under `key`, linked, as its first node; none when the key is absent or the list
    // empty. `ok` false (with a log line) when an entry is not a node or a node is in another list: the
    // lists of an archive form a tree, though two lists may share their tails.
    static platform::Ref<TTStyledNode> decodeList(platform::KeyedUnarchiver& coder, std::string_view key,
                                                  bool& ok);

protected:
    // Appends this node alone (no siblings) as markup.
    virtual void appendHTML(std::string&) const {}
    // Hands over every node this one owns, so that a list is freed by a loop and not by recursion.
    virtual void detachOwned(std::vector<platform::Ref<TTStyledNode>>& into);
    static void releaseIteratively(std::vector<platform::Ref<TTStyledNode>>& pending);
    // Markup of a list from `first` along its siblings.
    static void appendListHTML(const TTStyledNode* first, std::string& out);

private:
    platform::Ref<TTStyledNode> nextSibling_;
    platform::Weak<TTStyledNode> parentNode_;
};
