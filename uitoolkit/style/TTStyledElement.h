// An element of a styled text: it owns its list of children and names the style the layout asks the
// global style sheet for. Every element kind writes itself as "div" markup. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "uitoolkit/style/TTStyledNode.h"

class TTStyledElement : public TTStyledNode {
public:
    ~TTStyledElement() override;

    bool init() { return TTStyledNode::init(); }
    // The text, when given, becomes a text node child.
    bool initWithText(std::string_view text, TTStyledNode* next = nullptr);

    TTStyledNode* firstChild() const { return firstChild_.get(); }
    TTStyledNode* lastChild() const { return lastChild_.get(); }
    // The style class name ("className" in markup terms; Object::className is the C++ class). Empty: none.
    const std::string& styleClassName() const { return styleClassName_; }
    void setStyleClassName(std::string_view name) { styleClassName_ = name; }

    // Appends `child` and any siblings it brings; every node of that chain gets this element as parent.
    void addChild(TTStyledNode* child);
    void addText(std::string_view text);
    // `newChild` may be null (the old child is removed). A node that is not a child is ignored.
    void replaceChild(TTStyledNode* oldChild, TTStyledNode* newChild);
    // The last node of the sibling chain that starts at `sibling`.
    TTStyledNode* findLastSibling(TTStyledNode* sibling) const;

    // Depth first, in document order, among the descendants; null when nothing matches.
    TTStyledElement* getElementByClassName(const std::string& className) const;
    // The same search over a list of nodes and their descendants.
    static TTStyledElement* elementByClassNameInList(TTStyledNode* first, const std::string& className);

    std::string outerText() const override;
    std::string description() const override;

    // Archived: the style class name under "className" and the children under "children".
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    void appendHTML(std::string& out) const override;
    void detachOwned(std::vector<platform::Ref<TTStyledNode>>& into) override;

private:
    platform::Ref<TTStyledNode> firstChild_;
    platform::Weak<TTStyledNode> lastChild_;
    std::string styleClassName_;
};
