// The toolkit's table: rows whose styled-text labels open their links (a touch on a link highlights it
// and selects no row), an optional content origin that reloads and resizes keep in place, and optional
// shadows along the content's top and the first and last rows. Main thread only.
#pragma once

#include "platform/ui/TableView.h"
#include "uitoolkit/ui/TTStyledTextLabel.h"

class TTTableView;

// Optional touch callbacks a table delegate may answer (found with dynamic_cast).
class TTTableViewTouchDelegate {
public:
    virtual ~TTTableViewTouchDelegate() = default;
    virtual void tableViewTouchesBegan(TTTableView* tableView, const platform::TouchSet& touches,
                                       platform::Event* event) = 0;
    virtual void tableViewTouchesEnded(TTTableView* tableView, const platform::TouchSet& touches,
                                       platform::Event* event) = 0;
};

class TTTableView : public platform::TableView, public TTStyledTextLabelHost {
public:
    static constexpr float kShadowHeight = 20;        // points: origin and bottom shadows
    static constexpr float kInverseShadowHeight = 10; // points: the top shadow

    ~TTTableView() override;

    // ---- the highlighted label (held); a new one clears the old one's highlighted node
    TTStyledTextLabel* highlightedLabel() const { return highlightedLabel_.get(); }
    void setHighlightedLabel(TTStyledTextLabel* label) override;
    platform::Point highlightStartPoint() const { return highlightStartPoint_; }

    // Content y kept while reloading and resizing; 0 turns it off.
    float contentOrigin() const { return contentOrigin_; }
    void setContentOrigin(float origin) { contentOrigin_ = origin; }

    // Plain tables only: a shadow under the content's top edge (at the offset) and shadows above the
    // first row and below the last row while they are in sight.
    bool showShadows() const { return showShadows_; }
    void setShowShadows(bool show);
    // The shadows' layers while they are placed, else null.
    platform::GradientLayer* originShadow() const { return placed(originShadow_); }
    platform::GradientLayer* topShadow() const { return placed(topShadow_); }
    platform::GradientLayer* bottomShadow() const { return placed(bottomShadow_); }
    // A new gradient across the table's width: black at alpha 0.5 fading to the background colour,
    // kShadowHeight high; inverse: kInverseShadowHeight high, alpha 0.25, running from clear to dark.
    platform::Ref<platform::GradientLayer> shadowAsInverse(bool inverse);

    // Nothing while a label is highlighted.
    void selectRowAtIndexPath(platform::IndexPath indexPath, bool animated,
                              platform::TableViewScrollPosition position) override;
    using ScrollView::setContentOffset;
    using TableView::selectRowAtIndexPath;
    void setContentOffset(platform::Point offset, bool animated) override;
    void setContentSize(platform::Size size) override;
    void reloadData() override;

    void layoutSubviews() override;
    void touchesBegan(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesEnded(const platform::TouchSet& touches, platform::Event* event) override;

private:
    static platform::GradientLayer* placed(const platform::Ref<platform::GradientLayer>& shadow) {
        return shadow && shadow->superlayer() ? shadow.get() : nullptr;
    }
    void layoutShadows();

    platform::Ref<TTStyledTextLabel> highlightedLabel_;
    platform::Point highlightStartPoint_;
    float contentOrigin_ = 0;
    bool showShadows_ = false;
    platform::Ref<platform::GradientLayer> originShadow_, topShadow_, bottomShadow_;
};
