// A compact picture of a styled-text node list for tables of cases: text nodes in quotes, elements by kind
// with their children in brackets, e.g. `"a" b["x"] br link(http://h)["http://h"]`.
#pragma once

#include <string>

#include "uitoolkit/style/TTStyledBlock.h"
#include "uitoolkit/style/TTStyledBoldNode.h"
#include "uitoolkit/style/TTStyledButtonNode.h"
#include "uitoolkit/style/TTStyledImageNode.h"
#include "uitoolkit/style/TTStyledInline.h"
#include "uitoolkit/style/TTStyledItalicNode.h"
#include "uitoolkit/style/TTStyledLineBreakNode.h"
#include "uitoolkit/style/TTStyledLinkNode.h"
#include "uitoolkit/style/TTStyledTextNode.h"

// Walks the sibling chain from `first`, with single spaces between entries, and returns an empty
// string for a null `first`. A text node shows as its text in double quotes and a node that is not
// an element shows as "node". An element gets a kind word from a fixed order of casts, so a node
// matching several takes the first: br, link(URL), button(URL), img(URL WxH) with sizes cut to
// int, b, i, div, span, else element. A non-empty style class name adds ".name", and an element
// with children gets their dump, built by the same function, in square brackets.
inline std::string dumpStyledNodes(const TTStyledNode* first) {
    std::string out;
    for (const TTStyledNode* node = first; node; node = node->nextSibling()) {
        if (!out.empty()) out += ' ';
        if (auto* text = dynamic_cast<const TTStyledTextNode*>(node)) {
            out += '"' + text->text() + '"';
            continue;
        }
        auto* element = dynamic_cast<const TTStyledElement*>(node);
        if (!element) {
            out += "node";
            continue;
        }
        if (dynamic_cast<const TTStyledLineBreakNode*>(node)) {
            out += "br";
        } else if (auto* link = dynamic_cast<const TTStyledLinkNode*>(node)) {
            out += "link(" + link->URL() + ")";
        } else if (auto* button = dynamic_cast<const TTStyledButtonNode*>(node)) {
            out += "button(" + button->URL() + ")";
        } else if (auto* image = dynamic_cast<const TTStyledImageNode*>(node)) {
            out += "img(" + image->URL() + " " + std::to_string(static_cast<int>(image->width())) + "x" +
                   std::to_string(static_cast<int>(image->height())) + ")";
        } else if (dynamic_cast<const TTStyledBoldNode*>(node)) {
            out += "b";
        } else if (dynamic_cast<const TTStyledItalicNode*>(node)) {
            out += "i";
        } else if (dynamic_cast<const TTStyledBlock*>(node)) {
            out += "div";
        } else if (dynamic_cast<const TTStyledInline*>(node)) {
            out += "span";
        } else {
            out += "element";
        }
        if (!element->styleClassName().empty()) out += "." + element->styleClassName();
        if (element->firstChild()) out += "[" + dumpStyledNodes(element->firstChild()) + "]";
    }
    return out;
}
