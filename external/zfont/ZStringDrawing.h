// Measuring and drawing strings and attributed strings in a ZFont, through the text module.
//
// Sizes are in points. A single line measures the text's width by the font's `leading()` (so labels can
// place it by the font's rounded metrics); wrapped text measures as the text module lays it out. Drawing
// goes into the current graphics context (GraphicsContext::current()) in points, in its fill colour
// (attributed strings use each run's ZForegroundColorAttributeName colour, and `defaultColor` where a run
// has none). Nothing here fails: a null font, or no current context, measures as zero and draws nothing.
// Any thread, each into its own context.
#pragma once

#include <string_view>

#include "external/zfont/ZAttributedString.h"
#include "external/zfont/ZFont.h"
#include "platform/ui/Color.h"
#include "platform/ui/Text.h"

// One line, unconstrained.
platform::Size sizeWithZFont(std::string_view text, ZFont* font);
// Wrapped within `constraint`, in at most `numberOfLines` lines (0: any).
platform::Size sizeWithZFont(std::string_view text, ZFont* font, platform::Size constraint,
                             platform::LineBreakMode mode, int numberOfLines = 0);
// One line whose box starts at `point`, cut to `width`.
platform::Size drawAtPointWithZFont(std::string_view text, platform::Point point, float width, ZFont* font,
                                    platform::LineBreakMode mode);
platform::Size drawInRectWithZFont(std::string_view text, platform::Rect rect, ZFont* font,
                                   platform::LineBreakMode mode, platform::TextAlignment alignment,
                                   int numberOfLines = 0);

// The same for attributed strings; the font is the whole string's.
platform::Size sizeOfAttributedString(const ZAttributedString* string, ZFont* font);
platform::Size sizeOfAttributedString(const ZAttributedString* string, ZFont* font, platform::Size constraint,
                                      platform::LineBreakMode mode, int numberOfLines = 0);
platform::Size drawAttributedStringInRect(const ZAttributedString* string, platform::Rect rect, ZFont* font,
                                          platform::LineBreakMode mode, platform::TextAlignment alignment,
                                          int numberOfLines, platform::Color* defaultColor);
