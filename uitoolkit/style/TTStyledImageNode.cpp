#include "uitoolkit/style/TTStyledImageNode.h"

#include "uitoolkit/network/TTURLCache.h"

bool TTStyledImageNode::initWithURL(std::string_view url) {
    if (!TTStyledElement::init()) return false;
    setURL(url);
    return true;
}

void TTStyledImageNode::setURL(std::string_view url) {
    if (url == URL_) return;
    URL_ = url;
    image_ = URL_.empty() ? nullptr : TTURLCache::sharedCache()->imageForURL(URL_);
}

void TTStyledImageNode::appendHTML(std::string& out) const {
    out += "<img src=\"";
    out += URL_;
    out += "\"/>";
}
