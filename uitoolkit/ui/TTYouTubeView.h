// A small web view that embeds the movie player page for a video URL. Nothing plays here (the web view
// runs no plug-ins or scripts); the page is what a player would be given. Main thread only.
#pragma once

#include <string>

#include "platform/ui/WebView.h"

class TTYouTubeView : public platform::WebView {
public:
    // 140 × 105 points at the origin, showing the path's page.
    bool initWithURLPath(const std::string& urlPath);

    const std::string& urlPath() const { return urlPath_; }
    // Loads the player page sized to the view for the path; an empty path loads a blank page.
    void setUrlPath(const std::string& urlPath);
    // The text of the page last loaded.
    const std::string& pageHTML() const { return pageHTML_; }

    // Tells the page's player the view's size.
    void layoutSubviews() override;

private:
    std::string urlPath_;
    std::string pageHTML_;
};
