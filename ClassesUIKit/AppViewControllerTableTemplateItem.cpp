/*
 * Paints a more-apps row by hand. The base cell draws first. Then the header image and each
 * outlet's text are drawn at that outlet's frame in the content view's coordinates, using the
 * outlet's own color, font, line breaking and alignment. Each outlet view is hidden as it is
 * drawn, so only this painted copy shows. Missing outlets are skipped one by one.
 */
#include "ClassesUIKit/AppViewControllerTableTemplateItem.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

void AppViewControllerTableTemplateItem::drawRect(Rect rect) {
    TableViewCell::drawRect(rect);
    GraphicsContext* context = GraphicsContext::current();
    if (!context) return;
    // The outlets live in the content view; draw in its coordinates.
    Point origin = contentView() ? contentView()->frame().origin : Point{};
    // Outlet frames are relative to the content view; adding its origin moves them into the cell's
    // drawing space.
    auto frameOf = [&](View* v) { return rectOffset(v->frame(), origin.x, origin.y); };

    if (HeaderBackgroundView_) {
        HeaderBackgroundView_->setHidden(true);
        std::string path = Bundle::main()->pathForResource("tableCellHeaderBackground", "png");
        Ref<Image> header = path.empty() ? nullptr : Image::imageWithContentsOfFile(path);
        // Scaled whole into the header, as the screen has always shown it.
        if (header) header->drawInRect(frameOf(HeaderBackgroundView_.get()));
    }
    // Released and Title share one drawing path; a null label is skipped.
    for (Label* label : {Released_.get(), Title_.get()}) {
        if (!label) continue;
        label->setHidden(true);
        context->setFillColor(label->textColor());
        context->drawText(label->text(), frameOf(label), label->font(), label->lineBreakMode(),
                          label->textAlignment());
    }
    if (Description_) {
        Description_->setHidden(true);
        Rect frame = frameOf(Description_.get());
        // The inset trims every side except the bottom: a frame at x 10, width 300 draws from x 18
        // with width 284.
        frame.origin.x += kDescriptionInset;
        frame.origin.y += kDescriptionInset;
        frame.size.width -= 2 * kDescriptionInset;
        context->setFillColor(Description_->textColor());
        context->drawText(Description_->text(), frame, Description_->font());
    }
    if (Category_) {
        Category_->setHidden(true);
        context->setFillColor(Category_->textColor());
        context->drawText(Category_->text(), frameOf(Category_.get()), Category_->font(),
                          Category_->lineBreakMode(), Category_->textAlignment());
    }
}
