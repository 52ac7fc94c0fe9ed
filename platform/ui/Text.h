// The text module: measures UTF-8 text in a Font and draws it, into a graphics context or a pixel
// buffer. The engine's text textures, the UI labels and the toolkit's styles all lay text out here, so a
// string measures the same wherever it is drawn.
//
// Units are points, which are the context's user units (pixels for a bitmap). Lines are `lineHeight()`
// apart; a line's box starts at its top, with the baseline `ascender()` below. Sizes are rounded up to
// whole points. Advances are unhinted, so widths scale exactly with the point size.
//
// Line breaking: word wrap breaks at spaces (a word wider than the line is split between characters);
// character wrap breaks between any characters. In several lines the clip and truncation modes wrap at
// spaces too and only the last line that fits shows the rest of the text: clipped at the edge, or cut at
// its head, middle or tail with "…". In one line, wrap modes cut at the last space (or character) that
// fits. Hard line breaks are "\n", "\r\n", "\r", U+2028 and U+2029; single-line layouts read them as
// spaces.
//
// Error model: text is untrusted (it comes from the network too): malformed UTF-8 becomes U+FFFD and
// control characters draw nothing; nothing here throws or asserts. A null font measures as zero and draws
// nothing. drawTextInBitmap answers false (with a log line starting "Text:") for a buffer it cannot use.
// Any thread may lay out and draw (each into its own graphics context).
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

namespace platform {

// The platform's integer values; the system keeps them in plain integer fields.
enum LineBreakMode : int {
    LineBreakModeWordWrap = 0,
    LineBreakModeCharacterWrap = 1,
    LineBreakModeClip = 2,
    LineBreakModeHeadTruncation = 3,
    LineBreakModeTailTruncation = 4,
    LineBreakModeMiddleTruncation = 5,
};

enum TextAlignment : int {
    TextAlignmentLeft = 0,
    TextAlignmentCenter = 1,
    TextAlignmentRight = 2,
};

// Where a line drawn at a smaller size than asked for sits in the original line's box.
enum BaselineAdjustment : int {
    BaselineAdjustmentAlignBaselines = 0,
    BaselineAdjustmentAlignCenters = 1,
    BaselineAdjustmentNone = 2, // tops align
};

// No limit: the largest finite float, as callers pass for "unconstrained".
inline constexpr float kTextUnlimited = FLT_MAX;

class TextLayout {
public:
    struct Line {
        std::string text;             // what is shown, ellipsis included
        float width = 0;              // points, before any clipping
        std::vector<uint32_t> glyphs; // glyph indices of the font's face
        std::vector<float> advances;  // points
    };

    // Lines no wider than `constraint.width`, as many as fit in `constraint.height` (at least one) and in
    // `maxLines` when that is above 0.
    static TextLayout wrapped(std::string_view text, const Font* font, Size constraint, LineBreakMode mode,
                              int maxLines = 0);
    // One line cut to `width`.
    static TextLayout singleLine(std::string_view text, const Font* font, float width, LineBreakMode mode);

    const std::vector<Line>& lines() const { return lines_; }
    const Font* font() const { return font_.get(); }
    float lineHeight() const { return font_ ? font_->lineHeight() : 0; }
    // The widest line (a clipped line counts as the width it is clipped to) by the lines' height.
    // Empty text is 0 x 0.
    Size size() const;
    // Some text was left out, replaced by the ellipsis, or is clipped.
    bool truncated() const { return truncated_; }
    // A word was split between characters because it did not fit a line on its own.
    bool brokeWords() const { return brokeWords_; }

    // Draws into the current graphics context (none: nothing) in its fill colour, lines from the top of
    // `rect`, each aligned in its width and clipped to it. A width of kTextUnlimited aligns in the layout's
    // own width.
    void draw(Rect rect, TextAlignment alignment = TextAlignmentLeft) const;

private:
    Ref<Font> font_;
    std::vector<Line> lines_;
    float width_ = kTextUnlimited;
    bool truncated_ = false;
    bool brokeWords_ = false;
    friend class TextLayoutBuilder;
};

// Measuring, as the platform's string operations do.
// One line, unconstrained.
Size sizeWithFont(std::string_view text, const Font* font);
// One line cut to `width` with `mode`.
Size sizeWithFont(std::string_view text, const Font* font, float width, LineBreakMode mode);
// Several lines within `constraint`.
Size sizeWithFont(std::string_view text, const Font* font, Size constraint,
                  LineBreakMode mode = LineBreakModeWordWrap);
// One line in `width`, shrinking the font down to `minFontSize` first; the size used goes to
// `actualFontSize` when given.
Size sizeWithFont(std::string_view text, const Font* font, float minFontSize, float* actualFontSize,
                  float width, LineBreakMode mode);

// Drawing into the current graphics context in its fill colour (GraphicsContext's text operations); each
// answers the size drawn, zero with no current context. `point` is the top left of the line box.
Size drawAtPoint(std::string_view text, Point point, const Font* font);
Size drawAtPoint(std::string_view text, Point point, float width, const Font* font, LineBreakMode mode);
Size drawAtPoint(std::string_view text, Point point, float width, const Font* font, float minFontSize,
                 float* actualFontSize, LineBreakMode mode, BaselineAdjustment adjustment);
Size drawInRect(std::string_view text, Rect rect, const Font* font,
                LineBreakMode mode = LineBreakModeWordWrap, TextAlignment alignment = TextAlignmentLeft);

// Shrink to fit: the largest size from the font's own down to `minimumSize`, in steps of one point and
// ending at the minimum, at which the text fits `bounds` with nothing left out or clipped and no word split
// (in one line when `numberOfLines` is 1, else wrapped in at most `numberOfLines` lines, 0 for any number).
// The minimum when nothing fits; the font's size when the minimum is not below it.
float fitFontSize(std::string_view text, const Font* font, Size bounds, float minimumSize, LineBreakMode mode,
                  int numberOfLines = 0);

// Draws `text` wrapped in `rect` into a caller's buffer of `height` rows (top row first) of `bytesPerRow`
// bytes, over what the buffer holds. `format` is Alpha8 (coverage; `color` is ignored) or
// RGBA8Premultiplied (in `color`, white when null). Pixels are points here.
bool drawTextInBitmap(uint8_t* pixels, int width, int height, size_t bytesPerRow, ImagePixelFormat format,
                      std::string_view text, Rect rect, const Font* font, LineBreakMode mode,
                      TextAlignment alignment, const Color* color = nullptr, int numberOfLines = 0);

} // namespace platform
