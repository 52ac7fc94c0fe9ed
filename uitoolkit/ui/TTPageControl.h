// A row of styled dots, one per page, the current one in the selected look; a tap in the left half goes a
// page back, in the right half a page on. The dots' look and size come from the style sheet's style of
// `dotStyle` (its first box style's left and right margins space them). Main thread only.
#pragma once

#include <string>

#include "platform/ui/Control.h"
#include "uitoolkit/style/TTStyle.h"

class TTPageControl : public platform::Control {
public:
    ~TTPageControl() override;
    // Clear background, dot style "pageDot:".
    bool initWithFrame(platform::Rect frame) override;

    // A changed value redisplays; neither is checked against the other.
    int numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    // The style sheet's name of the dots. A new name drops the cached dot styles.
    const std::string& dotStyle() const { return dotStyle_; }
    void setDotStyle(std::string name);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides) { hidesForSinglePage_ = hides; }

    // The global sheet's styles for `dotStyle` in the normal and selected states, cached until the name
    // changes; null when the sheet has none.
    TTStyle* normalDotStyle();
    TTStyle* currentDotStyle();

    // The dots with the margins between them (none for no pages), one dot high.
    platform::Size sizeThatFits(platform::Size size) const override;
    // The dots centred; nothing for one page or none unless `hidesForSinglePage`.
    void drawRect(platform::Rect rect) override;
    bool drawsContent() const override { return true; }

    // A touch lifted inside moves the page (then sends value changed) before the control's own events.
    void touchesEnded(const platform::TouchSet& touches, platform::Event* event) override;

private:
    struct DotGeometry {
        platform::Size size;
        float left = 0, right = 0;
    };
    DotGeometry dotGeometry();

    int numberOfPages_ = 0;
    int currentPage_ = 0;
    std::string dotStyle_;
    platform::Ref<TTStyle> normalDotStyle_, currentDotStyle_;
    bool hidesForSinglePage_ = false;
};
