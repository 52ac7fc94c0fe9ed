/*
 * Writes an HTML page that embeds a player object for the URL path and loads it into this web
 * view. The page's sizes come from the view's bounds when the path is set, and layoutSubviews
 * passes later sizes by script to the element with id "yt".
 */
#include "uitoolkit/ui/TTYouTubeView.h"

#include "platform/foundation/Strings.h"

using namespace platform;

bool TTYouTubeView::initWithURLPath(const std::string& urlPath) {
    if (!initWithFrame(makeRect(0, 0, 140, 105))) return false;
    setUrlPath(urlPath);
    return true;
}

void TTYouTubeView::setUrlPath(const std::string& urlPath) {
    urlPath_ = urlPath;
    if (urlPath_.empty()) {
        // An empty path loads a lone non-breaking space, a blank page, and keeps it as pageHTML_.
        pageHTML_ = "&nbsp;";
    } else {
        // The %0.0f format rounds the sizes to whole numbers: a width of 140.6 is written as 141.
        const double width = bounds().size.width, height = bounds().size.height;
        // The path goes in as it is: it is text of the page, not a format.
        pageHTML_ =
            format(
                "<html><head><meta name=\"viewport\" content=\"initial-scale=1.0, user-scalable=no, "
                "width=%0.0f\"/></head><body style=\"background:#fff;margin-top:0px;margin-left:0px\"><div>"
                "<object width=\"%0.0f\" height=\"%0.0f\"><param name=\"movie\" value=\"",
                width, width, height) +
            urlPath_ +
            "\"></param><param name=\"wmode\"value=\"transparent\"></param><embed id=\"yt\" src=\"" +
            urlPath_ +
            format("\" type=\"application/x-shockwave-flash\"wmode=\"transparent\" width=\"%0.0f\" "
                   "height=\"%0.0f\"></embed></object></div></body></html>",
                   width, height);
    }
    loadHTMLString(pageHTML_, "");
}

void TTYouTubeView::layoutSubviews() {
    WebView::layoutSubviews();
    // Runs after each layout so the player element follows the view's bounds; the viewport width
    // stays the one written in setUrlPath.
    stringByEvaluatingJavaScriptFromString(format("yt.width = %0.0f; yt.height = %0.0f",
                                                  double(bounds().size.width), double(bounds().size.height)));
}
