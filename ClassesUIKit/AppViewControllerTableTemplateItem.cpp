#include "ClassesUIKit/AppViewControllerTableTemplateItem.h"

#include <cairo.h>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

void useColour(cairo_t* cr, const Color* color) {
    if (color)
        cairo_set_source_rgba(cr, color->red(), color->green(), color->blue(), color->alpha());
    else
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
}

} // namespace

void AppViewControllerTableTemplateItem::drawRect(Rect rect) {
    TableViewCell::drawRect(rect);
    GraphicsContext* context = GraphicsContext::current();
    if (!context) return;
    cairo_t* cr = context->cairoContext();
    // The outlets live in the content view; draw in its coordinates.
    Point origin = contentView() ? contentView()->frame().origin : Point{};
    auto frameOf = [&](View* v) { return rectOffset(v->frame(), origin.x, origin.y); };

    if (HeaderBackgroundView_) {
        HeaderBackgroundView_->setHidden(true);
        std::string path = Bundle::main()->pathForResource("tableCellHeaderBackground", "png");
        Ref<Image> header = path.empty() ? nullptr : Image::imageWithContentsOfFile(path);
        if (header)
            header->stretchableImageWithLeftCapWidth(1, 1)->drawInRect(cr,
                                                                       frameOf(HeaderBackgroundView_.get()));
    }
    for (Label* label : {Released_.get(), Title_.get()}) {
        if (!label) continue;
        label->setHidden(true);
        cairo_save(cr);
        useColour(cr, label->textColor());
        drawInRect(cr, label->text(), frameOf(label), label->font(), label->lineBreakMode(),
                   label->textAlignment());
        cairo_restore(cr);
    }
    if (Description_) {
        Description_->setHidden(true);
        Rect frame = frameOf(Description_.get());
        frame.origin.x += kDescriptionInset;
        frame.origin.y += kDescriptionInset;
        frame.size.width -= 2 * kDescriptionInset;
        cairo_save(cr);
        useColour(cr, Description_->textColor());
        drawInRect(cr, Description_->text(), frame, Description_->font());
        cairo_restore(cr);
    }
    if (Category_) {
        Category_->setHidden(true);
        cairo_save(cr);
        useColour(cr, Category_->textColor());
        drawInRect(cr, Category_->text(), frameOf(Category_.get()), Category_->font(),
                   Category_->lineBreakMode(), Category_->textAlignment());
        cairo_restore(cr);
    }
}
