/*
 * Builds the error view's three subviews and stacks them at layout time. initWithFrame makes the
 * image view and two clear, centred labels; it takes colours and fonts only when the global sheet
 * is a TTDefaultStyleSheet. The setters only forward to the subviews, so changes show after the
 * next layout. Layout sizes each subview and decides whether the image fits. It then adds up the
 * heights of what is shown, with gaps only between present items, and centres the stack vertically
 * and each item horizontally.
 */
#include "uitoolkit/ui/TTErrorView.h"

#include <cmath>
#include <utility>

#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using platform::Label;
using platform::Rect;
using platform::Ref;
using platform::Size;

namespace {

// The first value is the gap below the image, the second the gap below the title, and the last the
// side inset of the subtitle.
constexpr float kVPadding1 = 30;
constexpr float kVPadding2 = 20;
constexpr float kHPadding = 10;

// Without a sheet the text colour is left as the label's own and the font passed is null.
Ref<Label> makeLabel(TTDefaultStyleSheet* sheet, platform::Font* font) {
    Ref<Label> label = platform::makeView<Label>(Rect{});
    label->setBackgroundColor(platform::Color::clearColor().get());
    if (sheet) label->setTextColor(sheet->tableErrorTextColor().get());
    label->setFont(font);
    label->setTextAlignment(platform::TextAlignmentCenter);
    return label;
}

} // namespace

TTErrorView::~TTErrorView() = default;

bool TTErrorView::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    // This is null when the global sheet is not a TTDefaultStyleSheet.
    auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());

    imageView_ = platform::makeView<platform::ImageView>(Rect{});
    imageView_->setContentMode(platform::ViewContentMode::Center);
    addSubview(imageView_.get());

    titleView_ = makeLabel(sheet, sheet ? sheet->errorTitleFont().get() : nullptr);
    addSubview(titleView_.get());

    subtitleView_ = makeLabel(sheet, sheet ? sheet->errorSubtitleFont().get() : nullptr);
    subtitleView_->setNumberOfLines(0);
    addSubview(subtitleView_.get());
    return true;
}

bool TTErrorView::initWithTitle(std::string title, std::string subtitle, platform::Image* image) {
    if (!initWithFrame(Rect{})) return false;
    setTitle(std::move(title));
    setSubtitle(std::move(subtitle));
    setImage(image);
    return true;
}

platform::Image* TTErrorView::image() const {
    return imageView_->image();
}

void TTErrorView::setImage(platform::Image* image) {
    imageView_->setImage(image);
}

void TTErrorView::setTitle(std::string title) {
    titleView_->setText(std::move(title));
}

void TTErrorView::setSubtitle(std::string subtitle) {
    subtitleView_->setText(std::move(subtitle));
}

void TTErrorView::layoutSubviews() {
    Size own = bounds().size;
    // The subtitle is limited to the view's width less 20; the height hint is 0.
    setSize(subtitleView_.get(), subtitleView_->sizeThatFits(Size{own.width - kHPadding * 2, 0}));
    titleView_->sizeToFit();
    imageView_->sizeToFit();

    float imageHeight = ::height(imageView_.get());
    float titleHeight = ::height(titleView_.get());
    float subtitleHeight = ::height(subtitleView_.get());
    bool hasTitle = !titleView_->text().empty(), hasSubtitle = !subtitleView_->text().empty();
    // The test counts both label heights and both gaps even when a label is empty. For example,
    // height 200 with image 100, title 20 and subtitle 40 needs more than 210, so the image is
    // hidden.
    bool showsImage =
        image() && own.height > imageHeight + titleHeight + subtitleHeight + kVPadding1 + kVPadding2;

    float total = showsImage ? imageHeight : 0;
    // A gap is added only after something already counted. With no image, title 20 and subtitle
    // 40, the total is 20 + 20 + 40 = 80.
    if (hasTitle) total += (total != 0 ? kVPadding1 : 0) + titleHeight;
    if (hasSubtitle) total += (total != 0 ? kVPadding2 : 0) + subtitleHeight;

    // This is the top of the stack: with a total of 80 and height 200, y = 60.
    float y = std::floor(own.height * 0.5f - total * 0.5f);
    auto centre = [&](platform::View* view) {
        setOrigin(view, platform::Point{std::floor(own.width * 0.5f - ::width(view) * 0.5f), y});
    };
    if (showsImage) {
        centre(imageView_.get());
        imageView_->setHidden(false);
        y += imageHeight + kVPadding1;
    } else {
        imageView_->setHidden(true);
    }
    // An empty label is neither moved nor hidden, and adds nothing to y.
    if (hasTitle) {
        centre(titleView_.get());
        y += titleHeight + kVPadding2;
    }
    if (hasSubtitle) centre(subtitleView_.get());
}
