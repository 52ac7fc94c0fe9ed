/*
 * Makes bar button items from a system item, a title, an image or a custom view, and measures the
 * width each takes in a bar. BarButtonItemView draws one item as a control and forwards taps to
 * it. Every setter calls changed(), which runs the handler the owning bar installs, so the bar can
 * rebuild its views. The item holds its target weakly and calls its action only while enabled.
 * drawBarBackground paints the bar itself behind the items.
 */
#include "platform/ui/BarButtonItem.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

const char* systemTitle(BarButtonSystemItem item) {
    // Any item not listed here, Action among them, gets an empty title, which is what lets
    // showsActionGlyph apply.
    switch (item) {
    case BarButtonSystemItem::Done:
        return "Done";
    case BarButtonSystemItem::Cancel:
        return "Cancel";
    case BarButtonSystemItem::Edit:
        return "Edit";
    case BarButtonSystemItem::Save:
        return "Save";
    case BarButtonSystemItem::Add:
        return "+";
    case BarButtonSystemItem::Reply:
        return "Reply";
    case BarButtonSystemItem::Search:
        return "Search";
    case BarButtonSystemItem::Refresh:
        return "Refresh";
    case BarButtonSystemItem::Stop:
        return "Stop";
    case BarButtonSystemItem::Trash:
        return "Trash";
    case BarButtonSystemItem::Play:
        return "Play";
    case BarButtonSystemItem::Pause:
        return "Pause";
    default:
        return "";
    }
}

constexpr float kTitlePadding = 10; // each side of a bordered item's title
constexpr float kPlainPadding = 4;
constexpr float kGlyphSize = 18; // the action item's glyph, drawn in place of a title

// Only a titleless, imageless Action item shows the glyph, so giving it a title or image replaces
// the glyph.
bool showsActionGlyph(const BarButtonItem* item) {
    return item->isSystemItem() && item->systemItem() == BarButtonSystemItem::Action &&
           item->title().empty() && !item->image();
}

// A box open at the top with an arrow rising out of it, in the current fill colour, within `r`.
void drawActionGlyph(GraphicsContext* gc, Rect r) {
    float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    float mid = x + w / 2;
    // The outline runs from 30% across at 42% height, round the left, bottom and right edges, back
    // in to 70%, leaving a gap at the top for the arrow.
    gc->beginPath();
    gc->moveToPoint(x + w * 0.3f, y + h * 0.42f);
    gc->addLineToPoint(x + 1, y + h * 0.42f);
    gc->addLineToPoint(x + 1, y + h - 1);
    gc->addLineToPoint(x + w - 1, y + h - 1);
    gc->addLineToPoint(x + w - 1, y + h * 0.42f);
    gc->addLineToPoint(x + w * 0.7f, y + h * 0.42f);
    // The outline uses the current stroke colour, so callers set both stroke and fill colours.
    gc->setLineWidth(2);
    gc->strokePath();
    // The shaft is 2 points wide, starting 4 points down and running 55% of the height.
    gc->fillRect(Rect{{mid - 1, y + 4}, {2, h * 0.55f}});
    // The arrowhead is a triangle with its tip at the top edge, 10 points wide and 6 deep.
    gc->beginPath();
    gc->moveToPoint(mid, y);
    gc->addLineToPoint(mid + 5, y + 6);
    gc->addLineToPoint(mid - 5, y + 6);
    gc->closePath();
    gc->fillPath();
}

} // namespace

// The same font serves measuring and drawing, so widthInBar matches the drawn title.
Ref<Font> barItemFont() {
    return Font::boldSystemFontOfSize(12);
}

Ref<BarButtonItem> BarButtonItem::itemWithSystemItem(BarButtonSystemItem item, Object* target,
                                                     Control::Action action) {
    Ref<BarButtonItem> made = make<BarButtonItem>();
    made->initWithBarButtonSystemItem(item, target, action);
    return made;
}

Ref<BarButtonItem> BarButtonItem::itemWithTitle(std::string title, BarButtonItemStyle style, Object* target,
                                                Control::Action action) {
    Ref<BarButtonItem> made = make<BarButtonItem>();
    made->initWithTitle(std::move(title), style, target, action);
    return made;
}

Ref<BarButtonItem> BarButtonItem::itemWithCustomView(View* view) {
    Ref<BarButtonItem> made = make<BarButtonItem>();
    made->initWithCustomView(view);
    return made;
}

bool BarButtonItem::initWithBarButtonSystemItem(BarButtonSystemItem item, Object* target, Action action) {
    system_ = true;
    systemItem_ = item;
    title_ = systemTitle(item);
    // Done gets the Done style and other system items get Bordered, unless isSpace makes it Plain.
    style_ = item == BarButtonSystemItem::Done ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered;
    if (isSpace()) style_ = BarButtonItemStyle::Plain;
    target_ = target;
    action_ = action;
    return true;
}

bool BarButtonItem::initWithTitle(std::string title, BarButtonItemStyle style, Object* target,
                                  Action action) {
    title_ = std::move(title);
    style_ = style;
    target_ = target;
    action_ = action;
    return true;
}

bool BarButtonItem::initWithCustomView(View* view) {
    // Only the view is set; title, style and target keep their defaults.
    customView_.reset(view);
    return true;
}

Ref<BarButtonItem> BarButtonItem::itemWithImage(Image* image, BarButtonItemStyle style, Object* target,
                                                Control::Action action) {
    Ref<BarButtonItem> made = make<BarButtonItem>();
    made->initWithImage(image, style, target, action);
    return made;
}

bool BarButtonItem::initWithImage(Image* image, BarButtonItemStyle style, Object* target, Action action) {
    image_.reset(image);
    style_ = style;
    target_ = target;
    action_ = action;
    return true;
}

void BarButtonItem::setImage(Image* image) {
    image_.reset(image);
    changed();
}

void BarButtonItem::changed() {
    // With no handler installed, changes are silent.
    if (changed_) {
        auto handler = changed_; // the bar may replace the handler while it runs
        handler();
    }
}

void BarButtonItem::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}

void BarButtonItem::setStyle(BarButtonItemStyle style) {
    style_ = style;
    changed();
}

void BarButtonItem::setWidth(float width) {
    // Negative widths become 0, which widthInBar treats as "measure the content".
    width_ = std::max(0.0f, width);
    changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    changed();
}

void BarButtonItem::sendAction() {
    // A disabled item or one without an action does nothing.
    if (!enabled_ || !action_) return;
    // Keeps the item alive in case the action drops the last reference. A target that has gone
    // receives no call.
    Ref<BarButtonItem> keep(this);
    if (Ref<Object> target = target_.lock()) action_(target.get(), this);
}

float BarButtonItem::widthInBar() const {
    // The width comes from the first of these that applies: the custom view's frame, an explicit
    // width (a space with none answers 0), the image, the action glyph (18 + 2×10 = 38), then the
    // title. A 40.3-point title gives ceil(60.3) = 61 when bordered, or ceil(48.3) = 49 when
    // plain.
    if (customView_) return customView_->frame().size.width;
    if (width_ > 0 || isSpace()) return width_;
    bool bordered = style_ != BarButtonItemStyle::Plain;
    if (image_) return std::ceil(image_->size().width + 2 * (bordered ? kTitlePadding : kPlainPadding));
    if (showsActionGlyph(this)) return kGlyphSize + 2 * kTitlePadding;
    Ref<Font> font = barItemFont();
    float text = sizeWithFont(title_, font.get()).width;
    return std::ceil(text + 2 * (bordered ? kTitlePadding : kPlainPadding));
}

// ---- the item's button

Ref<BarButtonItemView> BarButtonItemView::viewForItem(BarButtonItem* item, BarStyle barStyle, float height) {
    // The view is sized to the item and the bar height, and copies the item's enabled state now;
    // it does not follow later item changes by itself.
    Ref<BarButtonItemView> view = makeView<BarButtonItemView>(Rect{{0, 0}, {item->widthInBar(), height}});
    view->item_.reset(item);
    view->barStyle_ = barStyle;
    view->setOpaque(false);
    view->setEnabled(item->isEnabled());
    view->addTarget(view.get(), SEL(BarButtonItemView, tapped), ControlEventTouchUpInside);
    return view;
}

bool BarButtonItemView::isBordered() const {
    return item_ && item_->style() != BarButtonItemStyle::Plain;
}

void BarButtonItemView::tapped(Object*) {
    if (item_) item_->sendAction();
}

void BarButtonItemView::drawRect(Rect) {
    GraphicsContext* gc = GraphicsContext::current();
    // Spaces draw nothing.
    if (!gc || !item_ || item_->isSpace()) return;
    Rect b = bounds();
    bool dark = barStyle_ != BarStyle::Default;
    if (isBordered()) {
        // A rounded box of 30 points centred in the bar's height.
        float h = std::min(30.0f, b.size.height - 4);
        Rect box{{b.origin.x + 0.5f, b.origin.y + std::round((b.size.height - h) / 2) + 0.5f},
                 {b.size.width - 1, h - 1}};
        bool done = item_->style() == BarButtonItemStyle::Done;
        float top[3], bottom[3];
        // Done's blue wins over a dark bar; otherwise dark bars get grey and the default bar gets
        // blue-grey.
        if (done) {
            float t[3] = {0.35f, 0.55f, 0.95f}, u[3] = {0.13f, 0.33f, 0.8f};
            std::copy(t, t + 3, top);
            std::copy(u, u + 3, bottom);
        } else if (dark) {
            float t[3] = {0.38f, 0.38f, 0.38f}, u[3] = {0.12f, 0.12f, 0.12f};
            std::copy(t, t + 3, top);
            std::copy(u, u + 3, bottom);
        } else {
            float t[3] = {0.52f, 0.6f, 0.74f}, u[3] = {0.3f, 0.4f, 0.58f};
            std::copy(t, t + 3, top);
            std::copy(u, u + 3, bottom);
        }
        // Highlighting darkens both gradient ends to 75%.
        float k = isHighlighted() ? 0.75f : 1;
        // The clip is saved and restored around the gradient so that it does not cut the border or
        // title drawn after it.
        gc->saveGState();
        gc->beginPath();
        gc->addRoundedRect(box, 5);
        gc->clip();
        gc->drawLinearGradient({Color::colorWithRed(top[0] * k, top[1] * k, top[2] * k, 1),
                                Color::colorWithRed(bottom[0] * k, bottom[1] * k, bottom[2] * k, 1)},
                               {}, Point{0, box.origin.y}, Point{0, rectMaxY(box)});
        gc->restoreGState();
        gc->beginPath();
        gc->addRoundedRect(box, 5);
        gc->setLineWidth(1);
        gc->setStrokeColor(0.1f, 0.15f, 0.25f, dark ? 0.9f : 0.6f);
        gc->strokePath();
    }
    Ref<Font> font = barItemFont();
    // Disabled draws at 40%. A plain item has no box to darken, so highlighting fades it by 0.6
    // instead: disabled and highlighted gives 0.24.
    float alpha = isEnabled() ? 1 : 0.4f;
    if (!isBordered() && isHighlighted()) alpha *= 0.6f;
    if (const Image* image = item_->image()) {
        Size s = image->size();
        Rect at{{b.origin.x + std::round((b.size.width - s.width) / 2),
                 b.origin.y + std::round((b.size.height - s.height) / 2)},
                s};
        // The shape in white over a dark shadow a point above, as titles are drawn.
        for (int pass = 0; pass < 2; ++pass) {
            Rect r = pass ? at : Rect{{at.origin.x, at.origin.y - 1}, at.size};
            gc->saveGState();
            // Only the image's shape is used, through the mask, so its own colours never show.
            gc->clipToMask(r, image);
            if (pass)
                gc->setFillColor(1, 1, 1, alpha);
            else
                gc->setFillColor(0, 0, 0, 0.45f * alpha);
            gc->fillRect(r);
            gc->restoreGState();
        }
        return;
    }
    if (showsActionGlyph(item_.get())) {
        // The glyph gets the same shadow-then-white passes as titles.
        Rect glyph{{b.origin.x + std::round((b.size.width - kGlyphSize) / 2),
                    b.origin.y + std::round((b.size.height - kGlyphSize) / 2)},
                   {kGlyphSize, kGlyphSize}};
        gc->setFillColor(0, 0, 0, 0.45f * alpha);
        gc->setStrokeColor(0, 0, 0, 0.45f * alpha);
        drawActionGlyph(gc, Rect{{glyph.origin.x, glyph.origin.y - 1}, glyph.size});
        gc->setFillColor(1, 1, 1, alpha);
        gc->setStrokeColor(1, 1, 1, alpha);
        drawActionGlyph(gc, glyph);
        return;
    }
    float lh = font->lineHeight();
    // The title is centred vertically and truncated at the tail when wider than the view.
    Rect line{{b.origin.x, b.origin.y + std::round((b.size.height - lh) / 2)}, {b.size.width, lh}};
    // A dark shadow one point above keeps white text readable on the light default bar.
    gc->setFillColor(0, 0, 0, 0.45f * alpha);
    gc->drawText(item_->title(), Rect{{line.origin.x, line.origin.y - 1}, line.size}, font.get(),
                 LineBreakModeTailTruncation, TextAlignmentCenter);
    gc->setFillColor(1, 1, 1, alpha);
    gc->drawText(item_->title(), line, font.get(), LineBreakModeTailTruncation, TextAlignmentCenter);
}

void drawBarBackground(Rect rect, BarStyle style, const Color* tint) {
    GraphicsContext* gc = GraphicsContext::current();
    if (!gc) return;
    std::vector<Ref<Color>> colors;
    switch (style) {
    case BarStyle::Default:
        if (tint) {
            // With a tint, the top colour moves each channel 40% toward white (red 0.5 becomes
            // 0.7) and the bottom colour is the tint itself.
            auto lighter = [](float c) { return c + (1 - c) * 0.4f; };
            colors = {Color::colorWithRed(lighter(tint->red()), lighter(tint->green()), lighter(tint->blue()),
                                          tint->alpha()),
                      Color::colorWithRed(tint->red(), tint->green(), tint->blue(), tint->alpha())};
        } else {
            colors = {Color::colorWithRed(0.69f, 0.74f, 0.82f, 1),
                      Color::colorWithRed(0.43f, 0.52f, 0.65f, 1)};
        }
        break;
    case BarStyle::Black:
        colors = {Color::colorWithWhite(0.35f, 1), Color::colorWithWhite(0.05f, 1)};
        break;
    case BarStyle::BlackTranslucent:
        colors = {Color::colorWithWhite(0.2f, 0.75f), Color::colorWithWhite(0, 0.75f)};
        break;
    }
    gc->saveGState();
    // The gradient is clipped to the rectangle, and restoring the state lifts that clip before the
    // edge line.
    gc->clipToRect(rect);
    gc->drawLinearGradient(colors, {}, Point{0, rect.origin.y}, Point{0, rectMaxY(rect)});
    gc->restoreGState();
    // A 1-point dark line along the bottom edge, fainter on the translucent style.
    gc->setFillColor(0, 0, 0, style == BarStyle::BlackTranslucent ? 0.5f : 0.6f);
    gc->fillRect(Rect{{rect.origin.x, rectMaxY(rect) - 1}, {rect.size.width, 1}});
}

} // namespace platform
