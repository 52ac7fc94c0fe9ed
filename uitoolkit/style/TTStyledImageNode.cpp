/*
 * An image node keeps its URL, the image looked up for it in the shared URL cache, an optional
 * default image and an optional size. Changing the URL replaces the image straight away with the
 * cache's entry. Markup output is an img tag with the URL. Archiving stores the URL and any
 * non-zero size but no images; decoding restores the image through setURL and rejects unusable
 * lengths.
 */
#include "uitoolkit/style/TTStyledImageNode.h"

#include <cfloat>
#include <cmath>

#include "uitoolkit/network/TTURLCache.h"

namespace {

// A length read from an archive: one that is not a usable size in points counts as none (0).
float archivedLength(platform::KeyedUnarchiver& coder, const char* key) {
    double length = coder.decodeDouble(key);
    // Worked cases: 12.5 stays 12.5; -3, 0, NaN, infinity and 1e40 (above FLT_MAX) all become 0,
    // which means the image's own size.
    return std::isfinite(length) && length > 0 && length <= FLT_MAX ? static_cast<float>(length) : 0.f;
}

} // namespace

bool TTStyledImageNode::initWithURL(std::string_view url) {
    if (!TTStyledElement::init()) return false;
    setURL(url);
    return true;
}

void TTStyledImageNode::setURL(std::string_view url) {
    // Setting the same URL again does nothing, so an image set with setImage survives it.
    if (url == URL_) return;
    URL_ = url;
    // An empty URL clears the image and does not ask the cache.
    image_ = URL_.empty() ? nullptr : TTURLCache::sharedCache()->imageForURL(URL_);
}

void TTStyledImageNode::appendHTML(std::string& out) const {
    out += "<img src=\"";
    out += URL_;
    out += "\"/>";
}

void TTStyledImageNode::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTStyledElement::encodeWithCoder(coder);
    if (!URL_.empty()) coder.encodeValue(platform::Value(URL_), "URL");
    if (width_ != 0) coder.encodeFloat(width_, "width");
    if (height_ != 0) coder.encodeFloat(height_, "height");
}

bool TTStyledImageNode::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!TTStyledElement::initWithCoder(coder)) return false;
    // Goes through setURL so the restored node picks up the cached image. A missing URL yields an
    // empty string, and the image stays none.
    setURL(coder.decodeValue("URL").stringValue());
    width_ = archivedLength(coder, "width");
    height_ = archivedLength(coder, "height");
    return true;
}
