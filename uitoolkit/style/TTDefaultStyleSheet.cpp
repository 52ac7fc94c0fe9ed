/*
 * Supplies the toolkit's default look: named colours, fonts and sizes, and style chains built per
 * selector and control state. The constructor registers each selector name with the member that
 * builds its chain, and names ending in a colon are those whose builders take the state bits.
 * Builders read shared colours and fonts through global(), so a replacing sheet's values reach
 * these chains. Each call builds a fresh chain from one-style helpers, which chain() links in
 * drawing order.
 */
#include "uitoolkit/style/TTDefaultStyleSheet.h"

#include <initializer_list>

#include "platform/ui/View.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/style/TTBevelBorderStyle.h"
#include "uitoolkit/style/TTBlendStyle.h"
#include "uitoolkit/style/TTBoxStyle.h"
#include "uitoolkit/style/TTContentStyle.h"
#include "uitoolkit/style/TTFourBorderStyle.h"
#include "uitoolkit/style/TTImageStyle.h"
#include "uitoolkit/style/TTInnerShadowStyle.h"
#include "uitoolkit/style/TTInsetStyle.h"
#include "uitoolkit/style/TTLinearGradientBorderStyle.h"
#include "uitoolkit/style/TTLinearGradientFillStyle.h"
#include "uitoolkit/style/TTPartStyle.h"
#include "uitoolkit/style/TTRectangleShape.h"
#include "uitoolkit/style/TTReflectiveFillStyle.h"
#include "uitoolkit/style/TTRoundedLeftArrowShape.h"
#include "uitoolkit/style/TTRoundedRectangleShape.h"
#include "uitoolkit/style/TTRoundedRightArrowShape.h"
#include "uitoolkit/style/TTShadowStyle.h"
#include "uitoolkit/style/TTShapeStyle.h"
#include "uitoolkit/style/TTSolidBorderStyle.h"
#include "uitoolkit/style/TTSolidFillStyle.h"
#include "uitoolkit/style/TTTextStyle.h"

using platform::Color;
using platform::EdgeInsets;
using platform::Font;
using platform::Image;
using platform::Ref;
using platform::Size;

namespace {

// Control-state bits.
constexpr unsigned kHighlighted = 1, kDisabled = 2, kSelected = 4;

// Channels are given on a 0-255 scale and divided into the 0-1 range; for example, RGB(119, 140,
// 168) is about (0.47, 0.55, 0.66), fully opaque.
Ref<Color> RGB(float r, float g, float b) {
    return Color::colorWithRed(r / 255, g / 255, b / 255, 1);
}
// Only the colour channels are divided; alpha is already given on the 0-1 scale.
Ref<Color> RGBA(float r, float g, float b, float a) {
    return Color::colorWithRed(r / 255, g / 255, b / 255, a);
}
Ref<Color> White(float w, float a) {
    return Color::colorWithWhite(w, a);
}
Ref<Font> B(float size) {
    return Font::boldSystemFontOfSize(size);
}
Ref<Font> F(float size) {
    return Font::systemFontOfSize(size);
}
EdgeInsets E(float top, float left, float bottom, float right) {
    return EdgeInsets{top, left, bottom, right};
}
// Null in gives null out, so chains built from a missing tint receive null colours instead of
// derived ones.
Ref<Color> mul(Color* c, float h, float s, float v) {
    return c ? c->multiplyHue(h, s, v) : nullptr;
}

Ref<TTShape> Round(float r) {
    return TTRoundedRectangleShape::shapeWithRadius(r);
}
// The radii go top-left, top-right, bottom-right, bottom-left, matching the single rounded corner
// that each of tabGridTab's cases 1 to 4 asks for.
Ref<TTShape> Round(float tl, float tr, float br, float bl) {
    return TTRoundedRectangleShape::shapeWithTopLeft(tl, tr, br, bl);
}

// Links the styles in order, each the next of the one before; the last keeps the chain it has.
Ref<TTStyle> chain(std::initializer_list<Ref<TTStyle>> styles) {
    Ref<TTStyle> first;
    TTStyle* last = nullptr;
    for (const Ref<TTStyle>& s : styles) {
        // Null entries are skipped, which lets a caller write a conditional style as nullptr, as
        // thumbView does. When every entry is null, the result is null.
        if (!s) continue;
        // setNext replaces whatever the earlier style linked to, which is why every helper below
        // builds its style with a null next.
        if (last)
            last->setNext(s.get());
        else
            first = s;
        last = s.get();
    }
    return first;
}

// Each helper wraps exactly one new style and leaves its next null, so that chain() can link it.
Ref<TTStyle> Shape(TTShape* shape) {
    return TTShapeStyle::styleWithShape(shape, nullptr);
}
Ref<TTStyle> Shape(const Ref<TTShape>& shape) {
    return Shape(shape.get());
}
Ref<TTStyle> Inset(float t, float l, float b, float r) {
    return TTInsetStyle::styleWithInset(E(t, l, b, r), nullptr);
}
Ref<TTStyle> Box(float t, float l, float b, float r) {
    return TTBoxStyle::styleWithPadding(E(t, l, b, r), nullptr);
}
Ref<TTStyle> Margin(float t, float l, float b, float r) {
    return TTBoxStyle::styleWithMargin(E(t, l, b, r), nullptr);
}
Ref<TTStyle> Fill(const Ref<Color>& c) {
    return TTSolidFillStyle::styleWithColor(c.get(), nullptr);
}
Ref<TTStyle> Gradient(const Ref<Color>& c1, const Ref<Color>& c2) {
    return TTLinearGradientFillStyle::styleWithColor1(c1.get(), c2.get(), nullptr);
}
Ref<TTStyle> Reflect(const Ref<Color>& c) {
    return TTReflectiveFillStyle::styleWithColor(c.get(), nullptr);
}
Ref<TTStyle> Border(const Ref<Color>& c, float w) {
    return TTSolidBorderStyle::styleWithColor(c.get(), w, nullptr);
}
Ref<TTStyle> FourBorder(const Ref<Color>& t, const Ref<Color>& r, const Ref<Color>& b, const Ref<Color>& l,
                        float w) {
    return TTFourBorderStyle::styleWithTop(t.get(), r.get(), b.get(), l.get(), w, nullptr);
}
Ref<TTStyle> Bevel(const Ref<Color>& h, const Ref<Color>& s, float w, int light) {
    return TTBevelBorderStyle::styleWithHighlight(h.get(), s.get(), w, light, nullptr);
}
Ref<TTStyle> GradBorder(const Ref<Color>& c1, const Ref<Color>& c2, float w) {
    return TTLinearGradientBorderStyle::styleWithColor1(c1.get(), c2.get(), w, nullptr);
}
Ref<TTStyle> Shadow(const Ref<Color>& c, float blur, Size offset) {
    return TTShadowStyle::styleWithColor(c.get(), blur, offset, nullptr);
}
Ref<TTStyle> InnerShadow(const Ref<Color>& c, float blur, Size offset) {
    return TTInnerShadowStyle::styleWithColor(c.get(), blur, offset, nullptr);
}
Ref<TTStyle> Text(const Ref<Font>& font, const Ref<Color>& color, float minimumSize, const Ref<Color>& shadow,
                  Size offset) {
    return TTTextStyle::styleWithFont(font.get(), color.get(), minimumSize, shadow.get(), offset, nullptr);
}
// Only the content mode and size are set here. The numbers passed below are cast straight to the
// platform's content-mode values.
Ref<TTStyle> Image_(int mode, Size size) {
    return TTImageStyle::styleWithImage(nullptr, nullptr, static_cast<platform::ViewContentMode>(mode), size,
                                        nullptr);
}
// Wraps `style` under a part name; chain() links the part itself, not the wrapped style, to
// whatever follows.
Ref<TTStyle> Part(const char* name, const Ref<TTStyle>& style) {
    return TTPartStyle::styleWithName(name, style.get(), nullptr);
}

} // namespace

// Each selector string maps to the member that builds its style; a trailing colon marks the
// builders that take the control-state argument.
TTDefaultStyleSheet::TTDefaultStyleSheet() {
    using S = TTDefaultStyleSheet;
    addStyleOperation<S>("toolbarButton:", &S::toolbarButton);
    addStyleOperation<S>("toolbarBackButton:", &S::toolbarBackButton);
    addStyleOperation<S>("toolbarForwardButton:", &S::toolbarForwardButton);
    addStyleOperation<S>("toolbarRoundButton:", &S::toolbarRoundButton);
    addStyleOperation<S>("blackToolbarButton:", &S::blackToolbarButton);
    addStyleOperation<S>("grayToolbarButton:", &S::grayToolbarButton);
    addStyleOperation<S>("blackToolbarForwardButton:", &S::blackToolbarForwardButton);
    addStyleOperation<S>("blackToolbarRoundButton:", &S::blackToolbarRoundButton);
    addStyleOperation<S>("searchTextField", &S::searchTextField);
    addStyleOperation<S>("searchBar", &S::searchBar);
    addStyleOperation<S>("searchBarBottom", &S::searchBarBottom);
    addStyleOperation<S>("blackSearchBar", &S::blackSearchBar);
    addStyleOperation<S>("searchTableShadow", &S::searchTableShadow);
    addStyleOperation<S>("blackBezel", &S::blackBezel);
    addStyleOperation<S>("whiteBezel", &S::whiteBezel);
    addStyleOperation<S>("blackBanner", &S::blackBanner);
    addStyleOperation<S>("tabBar", &S::tabBar);
    addStyleOperation<S>("tabStrip", &S::tabStrip);
    addStyleOperation<S>("tabGrid", &S::tabGrid);
    addStyleOperation<S>("tabGridTabImage:", &S::tabGridTabImage);
    addStyleOperation<S>("tabGridTabTopLeft:", &S::tabGridTabTopLeft);
    addStyleOperation<S>("tabGridTabTopRight:", &S::tabGridTabTopRight);
    addStyleOperation<S>("tabGridTabBottomRight:", &S::tabGridTabBottomRight);
    addStyleOperation<S>("tabGridTabBottomLeft:", &S::tabGridTabBottomLeft);
    addStyleOperation<S>("tabGridTabLeft:", &S::tabGridTabLeft);
    addStyleOperation<S>("tabGridTabRight:", &S::tabGridTabRight);
    addStyleOperation<S>("tabGridTabCenter:", &S::tabGridTabCenter);
    addStyleOperation<S>("tab:", &S::tab);
    addStyleOperation<S>("tabRound:", &S::tabRound);
    addStyleOperation<S>("tabOverflowLeft", &S::tabOverflowLeft);
    addStyleOperation<S>("tabOverflowRight", &S::tabOverflowRight);
    addStyleOperation<S>("rounded", &S::rounded);
    addStyleOperation<S>("pageDot:", &S::pageDot);
    addStyleOperation<S>("launcherPageDot:", &S::launcherPageDot);
    addStyleOperation<S>("launcherButton:", &S::launcherButton);
    addStyleOperation<S>("launcherButtonImage:", &S::launcherButtonImage);
    addStyleOperation<S>("launcherCloseButton:", &S::launcherCloseButton);
    addStyleOperation<S>("launcherCloseButtonImage:", &S::launcherCloseButtonImage);
    addStyleOperation<S>("textBar", &S::textBar);
    addStyleOperation<S>("textBarFooter", &S::textBarFooter);
    addStyleOperation<S>("textBarTextField", &S::textBarTextField);
    addStyleOperation<S>("textBarPostButton:", &S::textBarPostButton);
    addStyleOperation<S>("badge", &S::badge);
    addStyleOperation<S>("miniBadge", &S::miniBadge);
    addStyleOperation<S>("largeBadge", &S::largeBadge);
    addStyleOperation<S>("linkText:", &S::linkText);
    addStyleOperation<S>("linkHighlighted", &S::linkHighlighted);
    addStyleOperation<S>("thumbView:", &S::thumbView);
    addStyleOperation<S>("tableHeader", &S::tableHeader);
    addStyleOperation<S>("pickerCell:", &S::pickerCell);
    addStyleOperation<S>("postTextEditor", &S::postTextEditor);
    addStyleOperation<S>("photoCaption", &S::photoCaption);
    addStyleOperation<S>("photoStatusLabel", &S::photoStatusLabel);
}

// Falls back to this sheet when no global sheet is set or the global one is not a
// TTDefaultStyleSheet, so lookups through global() always have a receiver.
TTDefaultStyleSheet* TTDefaultStyleSheet::global() {
    auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
    return sheet ? sheet : this;
}

// ---- colours

Ref<Color> TTDefaultStyleSheet::textColor() {
    return Color::blackColor();
}
Ref<Color> TTDefaultStyleSheet::highlightedTextColor() {
    return Color::whiteColor();
}
Ref<Color> TTDefaultStyleSheet::backgroundColor() {
    return Color::whiteColor();
}
Ref<Color> TTDefaultStyleSheet::navigationBarTintColor() {
    return RGB(119, 140, 168);
}
Ref<Color> TTDefaultStyleSheet::toolbarTintColor() {
    return RGB(109, 132, 162);
}
Ref<Color> TTDefaultStyleSheet::searchBarTintColor() {
    return RGB(200, 200, 200);
}
// Null, like the three table-header colours below; tableHeader therefore builds its gradient from
// a null tint unless a replacing sheet gives one.
Ref<Color> TTDefaultStyleSheet::tablePlainBackgroundColor() {
    return nullptr;
}
Ref<Color> TTDefaultStyleSheet::tableGroupedBackgroundColor() {
    return RGB(197, 204, 212);
}
Ref<Color> TTDefaultStyleSheet::searchTableBackgroundColor() {
    return RGB(235, 235, 235);
}
Ref<Color> TTDefaultStyleSheet::searchTableSeparatorColor() {
    // White(level, alpha): 0.85 is a light grey, fully opaque.
    return White(0.85f, 1);
}
Ref<Color> TTDefaultStyleSheet::tableHeaderTextColor() {
    return nullptr;
}
Ref<Color> TTDefaultStyleSheet::tableHeaderShadowColor() {
    return nullptr;
}
Ref<Color> TTDefaultStyleSheet::tableHeaderTintColor() {
    return nullptr;
}
Ref<Color> TTDefaultStyleSheet::photoCaptionTextColor() {
    return Color::whiteColor();
}
Ref<Color> TTDefaultStyleSheet::photoCaptionTextShadowColor() {
    return White(0, 0.9f);
}
Ref<Color> TTDefaultStyleSheet::timestampTextColor() {
    return RGB(36, 112, 216);
}
Ref<Color> TTDefaultStyleSheet::linkTextColor() {
    return RGB(87, 107, 149);
}
Ref<Color> TTDefaultStyleSheet::moreLinkTextColor() {
    return RGB(36, 112, 216);
}
Ref<Color> TTDefaultStyleSheet::screenBackgroundColor() {
    // Black at 80% opacity, used as a dimming overlay colour.
    return White(0, 0.8f);
}
Ref<Color> TTDefaultStyleSheet::tableActivityTextColor() {
    return RGB(99, 109, 125);
}
Ref<Color> TTDefaultStyleSheet::tableErrorTextColor() {
    return RGB(96, 103, 111);
}
Ref<Color> TTDefaultStyleSheet::tableSubTextColor() {
    return RGB(79, 89, 105);
}
Ref<Color> TTDefaultStyleSheet::tableTitleTextColor() {
    return RGB(99, 109, 125);
}
Ref<Color> TTDefaultStyleSheet::tabTintColor() {
    return RGB(228, 230, 235);
}
Ref<Color> TTDefaultStyleSheet::tabBarTintColor() {
    // The same colour as navigationBarTintColor; tabBar, the selected tabRound and the selected
    // tab's border edge all derive from this one.
    return RGB(119, 140, 168);
}
Ref<Color> TTDefaultStyleSheet::messageFieldTextColor() {
    return White(0.5f, 1);
}
Ref<Color> TTDefaultStyleSheet::messageFieldSeparatorColor() {
    return White(0.7f, 1);
}
Ref<Color> TTDefaultStyleSheet::thumbnailBackgroundColor() {
    return White(0.95f, 1);
}
Ref<Color> TTDefaultStyleSheet::postButtonColor() {
    return RGB(117, 144, 181);
}

// ---- fonts

Ref<Font> TTDefaultStyleSheet::font() {
    return F(14);
}
Ref<Font> TTDefaultStyleSheet::buttonFont() {
    return B(12);
}
Ref<Font> TTDefaultStyleSheet::tableFont() {
    return B(17);
}
Ref<Font> TTDefaultStyleSheet::tableSmallFont() {
    return B(15);
}
Ref<Font> TTDefaultStyleSheet::tableTitleFont() {
    return B(13);
}
Ref<Font> TTDefaultStyleSheet::tableTimestampFont() {
    return F(13);
}
Ref<Font> TTDefaultStyleSheet::tableButtonFont() {
    return B(13);
}
Ref<Font> TTDefaultStyleSheet::tableSummaryFont() {
    return F(17);
}
Ref<Font> TTDefaultStyleSheet::tableHeaderPlainFont() {
    return B(16);
}
Ref<Font> TTDefaultStyleSheet::tableHeaderGroupedFont() {
    return B(18);
}
Ref<Font> TTDefaultStyleSheet::photoCaptionFont() {
    return B(12);
}
Ref<Font> TTDefaultStyleSheet::messageFont() {
    return F(15);
}
Ref<Font> TTDefaultStyleSheet::errorTitleFont() {
    return B(18);
}
Ref<Font> TTDefaultStyleSheet::errorSubtitleFont() {
    return B(12);
}
Ref<Font> TTDefaultStyleSheet::activityLabelFont() {
    return F(17);
}
Ref<Font> TTDefaultStyleSheet::activityBannerFont() {
    return B(11);
}

// ---- other values

Size TTDefaultStyleSheet::tableHeaderShadowOffset() {
    // The shadow offsets in this sheet use a positive height for below the text here; the text
    // styles in the chains below pass (0, -1) instead.
    return Size{0, 1};
}
Size TTDefaultStyleSheet::photoCaptionTextShadowOffset() {
    return Size{0, 1};
}
int TTDefaultStyleSheet::tableSelectionStyle() {
    return 1;
}

// ---- the pull-to-refresh header

Ref<Font> TTDefaultStyleSheet::tableRefreshHeaderLastUpdatedFont() {
    return F(12);
}
Ref<Font> TTDefaultStyleSheet::tableRefreshHeaderStatusFont() {
    return B(13);
}
Ref<Color> TTDefaultStyleSheet::tableRefreshHeaderBackgroundColor() {
    return RGB(226, 231, 237);
}
Ref<Color> TTDefaultStyleSheet::tableRefreshHeaderTextColor() {
    return RGB(87, 108, 137);
}
Ref<Color> TTDefaultStyleSheet::tableRefreshHeaderTextShadowColor() {
    return White(0.9f, 1);
}
Size TTDefaultStyleSheet::tableRefreshHeaderTextShadowOffset() {
    return Size{0, 1};
}

// Each call asks the shared cache again, and the sheet keeps nothing between calls.
Ref<Image> TTDefaultStyleSheet::tableRefreshHeaderArrowImage() {
    return TTURLCache::sharedCache()->imageForURL("bundle://Zodov20.bundle/images/blueArrow.png");
}

// ---- toolbar buttons

Ref<TTStyle> TTDefaultStyleSheet::toolbarButtonForState(unsigned state, TTShape* shape, Color* tintColor,
                                                        Font* font) {
    // Every caller in this sheet passes a null font. The colours come from the tint and the state,
    // so a null tint gives a null fill and null bevel colours.
    Ref<Color> c = toolbarButtonColorWithTintColor(tintColor, state);
    Ref<Color> t = toolbarButtonTextColorForState(state);
    // The list is in drawing order. The frame is pulled in 2 at the top and 1 at the bottom to
    // leave room for the faint white shadow 1 below. The first bevel, lit from 270, puts the
    // lighter variant on the right, bottom and left and the darker one on top. The second bevel,
    // one point wider on each side, has only a shadow colour, so at 270 only its top edge is
    // visible and only the top shrinks.
    return chain({
        Shape(shape),
        Inset(2, 0, 1, 0),
        Shadow(RGBA(255, 255, 255, 0.18f), 0, Size{0, 1}),
        Reflect(c),
        Bevel(mul(c.get(), 1, 0.9f, 0.7f), mul(c.get(), 1, 0.5f, 0.6f), 1, 270),
        Inset(0, -1, 0, -1),
        Bevel(nullptr, RGBA(0, 0, 0, 0.15f), 1, 270),
        Box(8, 8, 8, 8),
        Image_(0, Size{}),
        TTTextStyle::styleWithFont(font, t.get(), White(0, 0.4f).get(), Size{0, -1}, nullptr),
    });
}

// A null tint gives a null colour, and chain() still links the fill style built from it.
Ref<Color> TTDefaultStyleSheet::toolbarButtonColorWithTintColor(Color* tint, unsigned state) {
    if (!tint) return nullptr;
    // States are tested as bits, so selected and highlighted look alike. The third factor passed
    // to multiplyHue adjusts value: a very dark tint (value under 0.2) instead has 0.2 added, so
    // black RGB(10, 10, 10), value about 0.04, becomes about 0.24 when pressed.
    if (state & (kHighlighted | kSelected)) {
        if (tint->value() < 0.2f) return tint->addHue(0, 0, 0.2f);
        if (tint->saturation() > 0.3f) return tint->multiplyHue(1, 1, 0.4f);
        return tint->multiplyHue(1, 2.3f, 0.64f);
    }
    // In the normal state, a greyish tint (saturation under 0.5) gains saturation and keeps almost
    // all its value, while a stronger tint is darkened to 75%.
    if (tint->saturation() < 0.5f) return tint->multiplyHue(1, 1.6f, 0.97f);
    return tint->multiplyHue(1, 1.25f, 0.75f);
}

Ref<Color> TTDefaultStyleSheet::toolbarButtonTextColorForState(unsigned state) {
    // Tested as a bit, so disabled dims the text even when combined with other states.
    return state & kDisabled ? White(1, 0.4f) : Color::whiteColor();
}

// Taking the tint from global() lets a replacing sheet retint the four standard toolbar buttons;
// the black and gray variants below fix their own tint.
Ref<TTStyle> TTDefaultStyleSheet::toolbarButton(unsigned state) {
    return toolbarButtonForState(state, Round(4.5f).get(), global()->toolbarTintColor().get(), nullptr);
}

Ref<TTStyle> TTDefaultStyleSheet::toolbarBackButton(unsigned state) {
    return toolbarButtonForState(state, TTRoundedLeftArrowShape::shapeWithRadius(4.5f).get(),
                                 global()->toolbarTintColor().get(), nullptr);
}

Ref<TTStyle> TTDefaultStyleSheet::toolbarForwardButton(unsigned state) {
    return toolbarButtonForState(state, TTRoundedRightArrowShape::shapeWithRadius(4.5f).get(),
                                 global()->toolbarTintColor().get(), nullptr);
}

Ref<TTStyle> TTDefaultStyleSheet::toolbarRoundButton(unsigned state) {
    return toolbarButtonForState(state, Round(ttkRounded).get(), global()->toolbarTintColor().get(), nullptr);
}

Ref<TTStyle> TTDefaultStyleSheet::blackToolbarButton(unsigned state) {
    return toolbarButtonForState(state, Round(4.5f).get(), RGB(10, 10, 10).get(), nullptr);
}

Ref<TTStyle> TTDefaultStyleSheet::grayToolbarButton(unsigned state) {
    return toolbarButtonForState(state, Round(4.5f).get(), RGB(40, 40, 40).get(), nullptr);
}

Ref<TTStyle> TTDefaultStyleSheet::blackToolbarForwardButton(unsigned state) {
    return toolbarButtonForState(state, TTRoundedRightArrowShape::shapeWithRadius(4.5f).get(),
                                 RGB(10, 10, 10).get(), nullptr);
}

Ref<TTStyle> TTDefaultStyleSheet::blackToolbarRoundButton(unsigned state) {
    return toolbarButtonForState(state, Round(ttkRounded).get(), RGB(10, 10, 10).get(), nullptr);
}

// ---- badges

Ref<TTStyle> TTDefaultStyleSheet::badgeWithFontSize(float size) {
    // The red reflective body is inset 1 on every side and gets a shadow 4 below with blur 3. The
    // frame then grows back by 1 for a 2-wide white border, and the padding 1, 7, 2, 7 surrounds
    // the text.
    return chain({
        Shape(Round(ttkRounded)),
        Inset(1, 1, 1, 1),
        Shadow(RGBA(0, 0, 0, 0.8f), 3, Size{0, 4}),
        Reflect(RGB(221, 17, 27)),
        Inset(-1, -1, -1, -1),
        Border(Color::whiteColor(), 2),
        Box(1, 7, 2, 7),
        TTTextStyle::styleWithFont(B(size).get(), Color::whiteColor().get(), nullptr),
    });
}

// Only the font size differs between the three badges: 15 here, 12 for miniBadge and 17 for
// largeBadge.
Ref<TTStyle> TTDefaultStyleSheet::badge() {
    return badgeWithFontSize(15);
}
Ref<TTStyle> TTDefaultStyleSheet::miniBadge() {
    return badgeWithFontSize(12);
}
Ref<TTStyle> TTDefaultStyleSheet::largeBadge() {
    return badgeWithFontSize(17);
}

// ---- launcher

Ref<TTStyle> TTDefaultStyleSheet::launcherButton(unsigned state) {
    // The image part's style is looked up by selector on the global sheet with the same state, so
    // a sheet that overrides launcherButtonImage: changes the image without changing this member.
    return chain({
        Part("image", global()->styleWithSelector("launcherButtonImage:", state)),
        Text(B(11), RGB(180, 180, 180), 11, nullptr, Size{}),
    });
}

Ref<TTStyle> TTDefaultStyleSheet::launcherButtonImage(unsigned state) {
    Ref<TTStyle> style = chain({Margin(-7, 0, 11, 0), Shape(Round(8)), Image_(4, Size{})});
    // Tested as bits, so a button that is highlighted or selected together with any other state
    // still gets the dark blend appended after the image.
    if (state & (kHighlighted | kSelected)) {
        // Darkens the picture where it is opaque and nowhere else.
        style->addStyle(TTBlendStyle::styleWithBlend(20, Fill(RGBA(0, 0, 0, 0.5f)).get()).get());
    }
    return style;
}

// The state is ignored: the close button looks the same in every state and asks for its image
// style with state 0.
Ref<TTStyle> TTDefaultStyleSheet::launcherCloseButton(unsigned) {
    return chain({
        Shape(Round(ttkRounded)),
        Inset(1, 1, 1, 1),
        Shadow(RGBA(0, 0, 0, 0.5f), 2, Size{0, 3}),
        Fill(Color::blackColor()),
        Inset(-1, -1, -1, -1),
        Border(Color::whiteColor(), 2),
        Part("image", global()->styleWithSelector("launcherCloseButtonImage:", 0)),
    });
}

Ref<TTStyle> TTDefaultStyleSheet::launcherCloseButtonImage(unsigned) {
    return chain({Margin(-2, 0, 0, 0), Image_(4, Size{10, 10})});
}

Ref<TTStyle> TTDefaultStyleSheet::launcherPageDot(unsigned state) {
    return pageDot(state);
}

// ---- page dots

Ref<TTStyle> TTDefaultStyleSheet::pageDot(unsigned state) {
    // Compared with == rather than as a bit, so a dot that is selected and also has another state
    // bit set is drawn in the grey.
    return pageDotWithColor(state == kSelected ? Color::whiteColor().get() : RGB(77, 77, 77).get());
}

Ref<TTStyle> TTDefaultStyleSheet::pageDotWithColor(Color* color) {
    // The margin keeps 10 to the right of each dot. Padding of 6 on the top and left and none
    // elsewhere makes empty content measure 6x6 through TTBoxStyle::addToSize, which the 2.5
    // radius then rounds.
    return chain({
        TTBoxStyle::styleWithMargin(E(0, 0, 0, 10), E(6, 6, 0, 0), nullptr),
        Shape(Round(2.5f)),
        TTSolidFillStyle::styleWithColor(color, nullptr),
    });
}

// ---- tabs

Ref<TTStyle> TTDefaultStyleSheet::tabBar() {
    // Only the bottom argument of the four-border style is given a colour, so the bar gets a
    // single one-point line under it in a colour derived from the tint.
    Ref<Color> bar = global()->tabBarTintColor();
    return chain({Fill(bar), FourBorder(nullptr, nullptr, mul(bar.get(), 0, 0, 0.7f), nullptr, 1)});
}

// Same layout as tabBar, but with a reflective fill and a bottom line derived from the tab tint
// with a value factor of 0.4.
Ref<TTStyle> TTDefaultStyleSheet::tabStrip() {
    Ref<Color> tint = global()->tabTintColor();
    return chain({Reflect(tint), FourBorder(nullptr, nullptr, mul(tint.get(), 0, 0, 0.4f), nullptr, 1)});
}

// Only a state of exactly kSelected draws the raised tab; any other combination falls through to
// flat white text.
Ref<TTStyle> TTDefaultStyleSheet::tab(unsigned state) {
    if (state == kSelected) {
        Ref<Color> tint = global()->tabTintColor();
        Ref<Color> edge = mul(global()->tabBarTintColor().get(), 0, 0, 0.7f);
        // The body is inset 5 from the top and 1 from the sides, then grown back by 1 on the top
        // and sides for a border on those three edges. The bottom has no inset and no border, so
        // the tab's lower edge stays open.
        return chain({
            Shape(Round(4.5f, 4.5f, 0, 0)),
            Inset(5, 1, 0, 1),
            Reflect(tint),
            Inset(-1, -1, 0, -1),
            FourBorder(edge, edge, nullptr, edge, 1),
            Box(6, 12, 2, 12),
            Text(B(14), global()->textColor(), 8, White(1, 0.8f), Size{0, -1}),
        });
    }
    // The unselected tab draws no shape or fill, only padding and text with a dark shadow.
    return chain({
        Inset(5, 1, 1, 1),
        Box(6, 12, 2, 12),
        Text(B(14), Color::whiteColor(), 8, White(0, 0.6f), Size{0, -1}),
    });
}

// As in tab, only an exact kSelected draws the pill; other states draw link-coloured text alone.
Ref<TTStyle> TTDefaultStyleSheet::tabRound(unsigned state) {
    if (state == kSelected) {
        // The 9 and 8 insets at top and bottom keep the pill shorter than the frame. The inner
        // shadow falls 1 right and 1 down before the inset of -1 widens the frame back for the
        // padding.
        return chain({
            Shape(Round(ttkRounded)),
            Inset(9, 1, 8, 1),
            Shadow(RGBA(255, 255, 255, 0.8f), 0, Size{0, 1}),
            Reflect(global()->tabBarTintColor()),
            InnerShadow(RGBA(0, 0, 0, 0.3f), 1, Size{1, 1}),
            Inset(-1, -1, -1, -1),
            Box(0, 10, 0, 10),
            Text(B(13), Color::whiteColor(), 8, White(0, 0.5f), Size{0, -1}),
        });
    }
    return chain({
        Box(0, 10, 0, 10),
        Text(B(13), global()->linkTextColor(), 8, White(1, 0.9f), Size{0, -1}),
    });
}

Ref<TTStyle> TTDefaultStyleSheet::tabGrid() {
    Ref<Color> tint = global()->tabTintColor();
    // The negative insets let the grid's fill extend beyond the frame by 1 on the left, 1 at the
    // bottom and 2 on the right.
    return chain({
        Shape(Round(8)),
        Inset(0, -1, -1, -2),
        Shadow(RGBA(255, 255, 255, 0.7f), 1, Size{0, 1}),
        Gradient(mul(tint.get(), 1, 0.9f, 1.1f), tint),
        Border(mul(tint.get(), 1, 1.1f, 0.86f), 1),
    });
}

Ref<TTStyle> TTDefaultStyleSheet::tabGridTabImage(unsigned) {
    return Image_(7, Size{});
}

Ref<TTStyle> TTDefaultStyleSheet::tabGridTab(unsigned state, int corner) {
    Ref<TTShape> shape;
    // Cases 1 to 4 round one corner each. Case 5 rounds both left corners and case 6 both right
    // corners. Any other number, including the 0 used for the center cell, gives a plain
    // rectangle.
    switch (corner) {
    case 1:
        shape = Round(8, 0, 0, 0);
        break;
    case 2:
        shape = Round(0, 8, 0, 0);
        break;
    case 3:
        shape = Round(0, 0, 8, 0);
        break;
    case 4:
        shape = Round(0, 0, 0, 8);
        break;
    case 5:
        shape = Round(8, 0, 0, 8);
        break;
    case 6:
        shape = Round(0, 8, 8, 0);
        break;
    default:
        shape = Ref<TTShape>(TTRectangleShape::shape());
        break;
    }
    // Only an exact kSelected sinks the cell with an inner shadow on a flat fill. Every other
    // state draws a bevel lit from 125, which highlights the top and left edges and shades the
    // right and bottom edges.
    if (state == kSelected) {
        return chain({
            Shape(shape),
            Fill(RGB(150, 168, 191)),
            InnerShadow(RGBA(0, 0, 0, 0.6f), 3, Size{0, 0}),
            Box(11, 10, 9, 10),
            Part("image", global()->styleWithSelector("tabGridTabImage:", kSelected)),
            Text(B(11), Color::whiteColor(), 8, RGBA(0, 0, 0, 0.1f), Size{-1, -1}),
        });
    }
    Ref<Color> tint = global()->tabTintColor();
    // Unlike the selected branch, the image part is looked up with the state as passed.
    return chain({
        Shape(shape),
        Bevel(RGBA(255, 255, 255, 0.7f), mul(tint.get(), 1, 1.1f, 0.88f), 1, 125),
        Box(11, 10, 9, 10),
        Part("image", global()->styleWithSelector("tabGridTabImage:", state)),
        Text(B(11), global()->linkTextColor(), 8, White(1, 0.9f), Size{0, -1}),
    });
}

Ref<TTStyle> TTDefaultStyleSheet::tabGridTabCenter(unsigned state) {
    return tabGridTab(state, 0);
}
Ref<TTStyle> TTDefaultStyleSheet::tabGridTabTopLeft(unsigned state) {
    return tabGridTab(state, 1);
}
Ref<TTStyle> TTDefaultStyleSheet::tabGridTabTopRight(unsigned state) {
    return tabGridTab(state, 2);
}
Ref<TTStyle> TTDefaultStyleSheet::tabGridTabBottomRight(unsigned state) {
    return tabGridTab(state, 3);
}
Ref<TTStyle> TTDefaultStyleSheet::tabGridTabBottomLeft(unsigned state) {
    return tabGridTab(state, 4);
}
Ref<TTStyle> TTDefaultStyleSheet::tabGridTabLeft(unsigned state) {
    return tabGridTab(state, 5);
}
Ref<TTStyle> TTDefaultStyleSheet::tabGridTabRight(unsigned state) {
    return tabGridTab(state, 6);
}

// The image is looked up by bundle URL on every call and is drawn centred, with a zero size given.
Ref<TTStyle> TTDefaultStyleSheet::tabOverflowLeft() {
    Ref<Image> image =
        TTURLCache::sharedCache()->imageForURL("bundle://Zodov20.bundle/images/overflowLeft.png");
    return TTImageStyle::styleWithImage(image.get(), nullptr, platform::ViewContentMode::Center, Size{},
                                        nullptr);
}

Ref<TTStyle> TTDefaultStyleSheet::tabOverflowRight() {
    Ref<Image> image =
        TTURLCache::sharedCache()->imageForURL("bundle://Zodov20.bundle/images/overflowRight.png");
    return TTImageStyle::styleWithImage(image.get(), nullptr, platform::ViewContentMode::Center, Size{},
                                        nullptr);
}

// The view's own content is drawn after the rounded shape style in the chain.
Ref<TTStyle> TTDefaultStyleSheet::rounded() {
    return chain({Shape(Round(8)), TTContentStyle::styleWithNext(nullptr)});
}

// ---- text bar and fields

Ref<TTStyle> TTDefaultStyleSheet::textBar() {
    // Two one-point top lines, grey and then white, form the bar's upper edge; textBarFooter
    // repeats this layout with its own greys.
    return chain({
        Gradient(RGB(237, 239, 241), RGB(206, 208, 212)),
        FourBorder(RGB(187, 189, 190), nullptr, nullptr, nullptr, 1),
        FourBorder(Color::whiteColor(), nullptr, nullptr, nullptr, 1),
    });
}

Ref<TTStyle> TTDefaultStyleSheet::textBarFooter() {
    return chain({
        Gradient(RGB(206, 208, 212), RGB(184, 186, 190)),
        FourBorder(RGB(161, 161, 161), nullptr, nullptr, nullptr, 1),
        FourBorder(RGB(230, 232, 235), nullptr, nullptr, nullptr, 1),
    });
}

namespace {
// The sunken field under the text bar's and the search bar's text.
Ref<TTStyle> fieldWell(Color* background) {
    // The white shadow 1 below forms the well's lower rim. The bevel, lit from 270, puts the
    // lighter 25% black on the right, bottom and left edges and the 40% black on top.
    return chain({
        Shadow(RGBA(255, 255, 255, 0.4f), 0, Size{0, 1}),
        TTSolidFillStyle::styleWithColor(background, nullptr),
        InnerShadow(RGBA(0, 0, 0, 0.4f), 3, Size{0, 2}),
        Bevel(RGBA(0, 0, 0, 0.25f), RGBA(0, 0, 0, 0.4f), 1, 270),
    });
}
} // namespace

// The well is inset 6 at the top, 3 at the bottom and 6 on the right, then 1 more at top and
// bottom. searchTextField uses the same well without the outer inset.
Ref<TTStyle> TTDefaultStyleSheet::textBarTextField() {
    return chain({Inset(6, 0, 3, 6), Shape(Round(12.5f)), Inset(1, 0, 1, 0),
                  fieldWell(global()->backgroundColor().get())});
}

Ref<TTStyle> TTDefaultStyleSheet::searchTextField() {
    return chain({Shape(Round(ttkRounded)), Inset(1, 0, 1, 0), fieldWell(global()->backgroundColor().get())});
}

// Both choices compare with ==, so only a state of exactly kHighlighted darkens the fill and only
// exactly kDisabled dims the text.
Ref<TTStyle> TTDefaultStyleSheet::textBarPostButton(unsigned state) {
    Ref<Color> fill = state == kHighlighted ? RGB(19, 61, 126) : RGB(31, 100, 206);
    Ref<Color> text = state == kDisabled ? White(1, 0.5f) : Color::whiteColor();
    return chain({
        Shape(Round(13)),
        Inset(2, 0, 1, 0),
        Shadow(RGBA(255, 255, 255, 0.5f), 0, Size{0, 1}),
        Reflect(fill),
        GradBorder(fill, RGB(14, 83, 187), 1),
        Inset(0, -1, 0, -1),
        Box(8, 9, 8, 9),
        TTTextStyle::styleWithFont(B(15).get(), text.get(), White(0, 0.3f).get(), Size{0, -1}, nullptr),
    });
}

Ref<TTStyle> TTDefaultStyleSheet::postTextEditor() {
    return chain({Inset(6, 5, 6, 5), Shape(Round(15)), Fill(Color::whiteColor())});
}

// Selected is tested as a bit, so any state that includes it draws the strong blue cell.
Ref<TTStyle> TTDefaultStyleSheet::pickerCell(unsigned state) {
    if (state & kSelected) {
        Ref<Color> edge = RGB(53, 94, 255);
        return chain({
            Shape(Round(ttkRounded)),
            Inset(1, 1, 1, 1),
            Gradient(RGB(79, 144, 255), RGB(49, 90, 255)),
            FourBorder(edge, edge, edge, edge, 1),
        });
    }
    return chain({
        Shape(Round(ttkRounded)),
        Inset(1, 1, 1, 1),
        Gradient(RGB(221, 231, 248), RGB(188, 206, 241)),
        // A blue of 283 / 255: clamped to full blue.
        GradBorder(RGB(161, 187, 283), RGB(118, 130, 214), 1),
    });
}

// ---- search and panels

Ref<TTStyle> TTDefaultStyleSheet::searchBar() {
    Ref<Color> s = global()->searchBarTintColor();
    // searchBarBottom differs only in putting the darker line on the top edge instead of the
    // bottom.
    return chain({Gradient(mul(s.get(), 0, 0, 1.2f), s),
                  FourBorder(nullptr, nullptr, mul(s.get(), 0, 0, 0.82f), nullptr, 1)});
}

Ref<TTStyle> TTDefaultStyleSheet::searchBarBottom() {
    Ref<Color> s = global()->searchBarTintColor();
    return chain({Gradient(mul(s.get(), 0, 0, 1.2f), s),
                  FourBorder(mul(s.get(), 0, 0, 0.82f), nullptr, nullptr, nullptr, 1)});
}

// Two bottom lines, dark and then faint white, over a translucent grey-to-black gradient.
Ref<TTStyle> TTDefaultStyleSheet::blackSearchBar() {
    return chain({
        Gradient(White(0.4f, 0.6f), White(0, 0.8f)),
        FourBorder(nullptr, nullptr, White(0, 0.8f), nullptr, 1),
        FourBorder(nullptr, nullptr, White(1, 0.05f), nullptr, 1),
    });
}

// The gradient fades from 18% black to clear, with a grey one-point line on top.
Ref<TTStyle> TTDefaultStyleSheet::searchTableShadow() {
    return chain({Gradient(RGBA(0, 0, 0, 0.18f), Color::clearColor()),
                  FourBorder(RGB(130, 130, 130), nullptr, nullptr, nullptr, 1)});
}

// whiteBezel uses the same radius of 10, with an opaque white fill and a grey border.
Ref<TTStyle> TTDefaultStyleSheet::blackBezel() {
    return chain({Shape(Round(10)), Fill(RGBA(0, 0, 0, 0.7f))});
}

Ref<TTStyle> TTDefaultStyleSheet::whiteBezel() {
    return chain({Shape(Round(10)), Fill(Color::whiteColor()), Border(RGB(178, 178, 178), 1)});
}

Ref<TTStyle> TTDefaultStyleSheet::blackBanner() {
    return chain({
        Fill(RGBA(0, 0, 0, 0.5f)),
        FourBorder(Color::blackColor(), nullptr, nullptr, nullptr, 1),
        FourBorder(White(1, 0.2f), nullptr, nullptr, nullptr, 1),
    });
}

Ref<TTStyle> TTDefaultStyleSheet::tableHeader() {
    // Without a tint the gradient's stops are transparent black.
    Ref<Color> h = global()->tableHeaderTintColor();
    // The inset of -1 at the top stretches the header one point above its frame before the faint
    // bottom line is added.
    return chain({
        Gradient(mul(h.get(), 0, 0, 1.1f), h),
        Inset(-1, 0, 0, 0),
        FourBorder(nullptr, nullptr, RGBA(0, 0, 0, 0.15f), nullptr, 1),
    });
}

// This style has no selector in the constructor's table; the caller passes the style that should
// draw after the gradient.
Ref<TTStyle> TTDefaultStyleSheet::selectionFillStyle(TTStyle* next) {
    Ref<TTStyle> gradient = Gradient(RGB(5, 140, 245), RGB(1, 93, 230));
    gradient->setNext(next);
    return gradient;
}

// ---- links, thumbnails and photos

Ref<TTStyle> TTDefaultStyleSheet::linkText(unsigned state) {
    // Reads this sheet's own linkTextColor rather than going through global().
    Ref<TTStyle> text = TTTextStyle::styleWithColor(linkTextColor().get(), nullptr);
    if (state == kHighlighted) {
        // When highlighted, the frame grows by 3 vertically and 4 horizontally for a grey rounded
        // backdrop, then shrinks by the same amounts so the text keeps its place.
        return chain(
            {Inset(-3, -4, -3, -4), Shape(Round(4.5f)), Fill(White(0.75f, 1)), Inset(3, 4, 3, 4), text});
    }
    return text;
}

Ref<TTStyle> TTDefaultStyleSheet::linkHighlighted() {
    return chain({Shape(Round(4.5f)), Fill(White(0, 0.25f))});
}

Ref<TTStyle> TTDefaultStyleSheet::thumbView(unsigned state) {
    // Without the highlight bit the third entry is null and chain() drops it, leaving the image
    // and its border.
    return chain({
        Image_(2, Size{}),
        Border(RGBA(0, 0, 0, 0.2f), 1),
        state & kHighlighted ? Fill(RGBA(0, 0, 0, 0.5f)) : nullptr,
    });
}

Ref<TTStyle> TTDefaultStyleSheet::photoCaption() {
    TTDefaultStyleSheet* sheet = global();
    // The font, colours and shadow all come from one global() lookup. The text is centred
    // horizontally and vertically and truncated at the tail.
    return chain({
        Fill(White(0, 0.5f)),
        TTFourBorderStyle::styleWithTop(RGBA(0, 0, 0, 0.5f).get(), 1, nullptr),
        Box(8, 8, 8, 8),
        TTTextStyle::styleWithFont(sheet->photoCaptionFont().get(), sheet->photoCaptionTextColor().get(), 0,
                                   sheet->photoCaptionTextShadowColor().get(),
                                   sheet->photoCaptionTextShadowOffset(), platform::TextAlignmentCenter,
                                   TTTextStyle::VerticalAlignmentCenter,
                                   platform::LineBreakModeTailTruncation, 6, nullptr),
    });
}

// Uses the table font in light grey, with padding of 20 above and below, on a half-transparent
// black fill.
Ref<TTStyle> TTDefaultStyleSheet::photoStatusLabel() {
    return chain({
        Fill(White(0, 0.5f)),
        Box(20, 8, 20, 8),
        Text(global()->tableFont(), RGB(200, 200, 200), 0, White(0, 0.9f), Size{0, -1}),
    });
}
