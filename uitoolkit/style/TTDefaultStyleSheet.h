// The style sheet the toolkit uses when the application sets none: named style chains for buttons,
// badges, tabs, bars, fields and cells, and the plain colours, fonts and values the views read. Every
// member is virtual: a subclass set as the global sheet changes the look wherever a view asks for it.
// Chains that depend on another value ask the global sheet for it, not necessarily the receiver.
//
// Each call makes new objects; the base class caches the chains. Main thread only.
#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "uitoolkit/style/TTShape.h"
#include "uitoolkit/style/TTStyleSheet.h"

// Because chains built here may read colours and fonts through global() rather than through the
// receiver, overriding such a value in a subclass only reaches those chains when that subclass is
// the sheet installed as global.
class TTDefaultStyleSheet : public TTStyleSheet {
public:
    // Takes no arguments, so a sheet's look comes only from its virtual members; to change it,
    // override them in a subclass rather than pass values here.
    TTDefaultStyleSheet();

    // ---- colours (null: the platform's default)
    virtual platform::Ref<platform::Color> textColor();
    // Same rule as textColor: a null result leaves the platform's own colour in place, so an
    // override returning null restores the default rather than removing the colour.
    virtual platform::Ref<platform::Color> highlightedTextColor();
    virtual platform::Ref<platform::Color> backgroundColor();
    virtual platform::Ref<platform::Color> navigationBarTintColor();
    virtual platform::Ref<platform::Color> toolbarTintColor();
    virtual platform::Ref<platform::Color> searchBarTintColor();
    virtual platform::Ref<platform::Color> tablePlainBackgroundColor();
    virtual platform::Ref<platform::Color> tableGroupedBackgroundColor();
    virtual platform::Ref<platform::Color> searchTableBackgroundColor();
    virtual platform::Ref<platform::Color> searchTableSeparatorColor();
    virtual platform::Ref<platform::Color> tableHeaderTextColor();
    virtual platform::Ref<platform::Color> tableHeaderShadowColor();
    virtual platform::Ref<platform::Color> tableHeaderTintColor();
    virtual platform::Ref<platform::Color> photoCaptionTextColor();
    virtual platform::Ref<platform::Color> photoCaptionTextShadowColor();
    virtual platform::Ref<platform::Color> timestampTextColor();
    virtual platform::Ref<platform::Color> linkTextColor();
    virtual platform::Ref<platform::Color> moreLinkTextColor();
    virtual platform::Ref<platform::Color> screenBackgroundColor();
    virtual platform::Ref<platform::Color> tableActivityTextColor();
    virtual platform::Ref<platform::Color> tableErrorTextColor();
    virtual platform::Ref<platform::Color> tableSubTextColor();
    virtual platform::Ref<platform::Color> tableTitleTextColor();
    virtual platform::Ref<platform::Color> tabTintColor();
    virtual platform::Ref<platform::Color> tabBarTintColor();
    virtual platform::Ref<platform::Color> messageFieldTextColor();
    virtual platform::Ref<platform::Color> messageFieldSeparatorColor();
    virtual platform::Ref<platform::Color> thumbnailBackgroundColor();
    virtual platform::Ref<platform::Color> postButtonColor();

    // ---- fonts
    virtual platform::Ref<platform::Font> font();
    // Every call returns a new font object, so compare fonts by value, not identity, and keep the
    // returned font if the same instance is needed twice.
    virtual platform::Ref<platform::Font> buttonFont();
    virtual platform::Ref<platform::Font> tableFont();
    virtual platform::Ref<platform::Font> tableSmallFont();
    virtual platform::Ref<platform::Font> tableTitleFont();
    virtual platform::Ref<platform::Font> tableTimestampFont();
    virtual platform::Ref<platform::Font> tableButtonFont();
    virtual platform::Ref<platform::Font> tableSummaryFont();
    virtual platform::Ref<platform::Font> tableHeaderPlainFont();
    virtual platform::Ref<platform::Font> tableHeaderGroupedFont();
    virtual platform::Ref<platform::Font> photoCaptionFont();
    virtual platform::Ref<platform::Font> messageFont();
    virtual platform::Ref<platform::Font> errorTitleFont();
    virtual platform::Ref<platform::Font> errorSubtitleFont();
    virtual platform::Ref<platform::Font> activityLabelFont();
    virtual platform::Ref<platform::Font> activityBannerFont();

    // ---- other values
    virtual platform::Size tableHeaderShadowOffset();
    virtual platform::Size photoCaptionTextShadowOffset();
    virtual int tableSelectionStyle(); // the platform's blue cell selection

    // ---- the pull-to-refresh header's values
    virtual platform::Ref<platform::Font> tableRefreshHeaderLastUpdatedFont();
    virtual platform::Ref<platform::Font> tableRefreshHeaderStatusFont();
    virtual platform::Ref<platform::Color> tableRefreshHeaderBackgroundColor();
    virtual platform::Ref<platform::Color> tableRefreshHeaderTextColor();
    virtual platform::Ref<platform::Color> tableRefreshHeaderTextShadowColor();
    virtual platform::Size tableRefreshHeaderTextShadowOffset();
    // From the shared URL cache; null when the bundle lacks it.
    virtual platform::Ref<platform::Image> tableRefreshHeaderArrowImage();

    // ---- named styles (those taking a control state end in ":" in their style names)
    virtual platform::Ref<TTStyle> selectionFillStyle(TTStyle* next);
    // The state reaches this member through a lookup of its style name with a trailing colon, here
    // toolbarButton:, so one style name can yield a different chain for each control state.
    virtual platform::Ref<TTStyle> toolbarButton(unsigned state);
    virtual platform::Ref<TTStyle> toolbarBackButton(unsigned state);
    virtual platform::Ref<TTStyle> toolbarForwardButton(unsigned state);
    virtual platform::Ref<TTStyle> toolbarRoundButton(unsigned state);
    virtual platform::Ref<TTStyle> blackToolbarButton(unsigned state);
    virtual platform::Ref<TTStyle> grayToolbarButton(unsigned state);
    virtual platform::Ref<TTStyle> blackToolbarForwardButton(unsigned state);
    virtual platform::Ref<TTStyle> blackToolbarRoundButton(unsigned state);
    // Stateless styles take no control state, so their names carry no trailing colon and one chain
    // serves the view in every state.
    virtual platform::Ref<TTStyle> searchTextField();
    virtual platform::Ref<TTStyle> searchBar();
    virtual platform::Ref<TTStyle> searchBarBottom();
    virtual platform::Ref<TTStyle> blackSearchBar();
    virtual platform::Ref<TTStyle> searchTableShadow();
    virtual platform::Ref<TTStyle> blackBezel();
    virtual platform::Ref<TTStyle> whiteBezel();
    virtual platform::Ref<TTStyle> blackBanner();
    virtual platform::Ref<TTStyle> tabBar();
    virtual platform::Ref<TTStyle> tabStrip();
    virtual platform::Ref<TTStyle> tabGrid();
    // These seven members share their corner names with the values tabGridTab accepts below, for
    // example TopLeft with corner 1 and Center with corner 0.
    virtual platform::Ref<TTStyle> tabGridTabImage(unsigned state);
    virtual platform::Ref<TTStyle> tabGridTabTopLeft(unsigned state);
    virtual platform::Ref<TTStyle> tabGridTabTopRight(unsigned state);
    virtual platform::Ref<TTStyle> tabGridTabBottomRight(unsigned state);
    virtual platform::Ref<TTStyle> tabGridTabBottomLeft(unsigned state);
    virtual platform::Ref<TTStyle> tabGridTabLeft(unsigned state);
    virtual platform::Ref<TTStyle> tabGridTabRight(unsigned state);
    virtual platform::Ref<TTStyle> tabGridTabCenter(unsigned state);
    virtual platform::Ref<TTStyle> tab(unsigned state);
    virtual platform::Ref<TTStyle> tabRound(unsigned state);
    virtual platform::Ref<TTStyle> tabOverflowLeft();
    virtual platform::Ref<TTStyle> tabOverflowRight();
    virtual platform::Ref<TTStyle> rounded();
    virtual platform::Ref<TTStyle> pageDot(unsigned state);
    virtual platform::Ref<TTStyle> launcherPageDot(unsigned state);
    virtual platform::Ref<TTStyle> launcherButton(unsigned state);
    virtual platform::Ref<TTStyle> launcherButtonImage(unsigned state);
    virtual platform::Ref<TTStyle> launcherCloseButton(unsigned state);
    virtual platform::Ref<TTStyle> launcherCloseButtonImage(unsigned state);
    virtual platform::Ref<TTStyle> textBar();
    virtual platform::Ref<TTStyle> textBarFooter();
    virtual platform::Ref<TTStyle> textBarTextField();
    virtual platform::Ref<TTStyle> textBarPostButton(unsigned state);
    virtual platform::Ref<TTStyle> badge();
    virtual platform::Ref<TTStyle> miniBadge();
    virtual platform::Ref<TTStyle> largeBadge();
    virtual platform::Ref<TTStyle> linkText(unsigned state);
    virtual platform::Ref<TTStyle> linkHighlighted();
    virtual platform::Ref<TTStyle> thumbView(unsigned state);
    virtual platform::Ref<TTStyle> tableHeader();
    virtual platform::Ref<TTStyle> pickerCell(unsigned state);
    virtual platform::Ref<TTStyle> postTextEditor();
    virtual platform::Ref<TTStyle> photoCaption();
    virtual platform::Ref<TTStyle> photoStatusLabel();

    // ---- building blocks
    virtual platform::Ref<TTStyle> toolbarButtonForState(unsigned state, TTShape* shape,
                                                         platform::Color* tintColor, platform::Font* font);
    // Arguments come tint first and state second, the reverse of toolbarButtonForState; because a
    // Color pointer and an unsigned do not convert into each other, a swapped call fails to
    // compile rather than misbehaving.
    virtual platform::Ref<platform::Color> toolbarButtonColorWithTintColor(platform::Color* tintColor,
                                                                           unsigned state);
    virtual platform::Ref<platform::Color> toolbarButtonTextColorForState(unsigned state);
    virtual platform::Ref<TTStyle> pageDotWithColor(platform::Color* color);
    virtual platform::Ref<TTStyle> badgeWithFontSize(float size);
    // Corner 0 centre (a rectangle), 1 top left, 2 top right, 3 bottom right, 4 bottom left, 5 left, 6 right.
    virtual platform::Ref<TTStyle> tabGridTab(unsigned state, int corner);

protected:
    // The global sheet when it is a default sheet (or a subclass), else the receiver.
    TTDefaultStyleSheet* global();
};
