/*
 * Lays out and draws single-line and multi-line text in a font. TextLayoutBuilder decodes UTF-8
 * into per-character glyphs and advances, turning each line-break sequence into one
 * paragraph-break character. It then wraps, clips or ellipsizes those characters into TextLayout
 * lines of glyphs, advances and text. drawLayout renders the lines through cairo, aligning each
 * line in its box and clipping lines that are too wide. The sizeWithFont, drawAtPoint and
 * drawInRect forms build a layout and measure or draw it, either on a given cairo context or
 * through the current GraphicsContext. shrinkToWidth and fitFontSize choose smaller sizes for text
 * that does not fit, and drawTextInBitmap draws into a caller's pixel buffer through a temporary
 * cairo surface.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/internal/CairoDrawing.h"

namespace platform {

namespace {

// A tolerance, so widths that sum to the limit up to float error still count as fitting.
constexpr float kEpsilon = 1e-3f;
constexpr char32_t kBreak = U'\n';

// Such characters stay in the character list as invisible entries with no glyph or width: they
// keep their index but are never drawn.
bool isInvisible(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || (c >= 0x200B && c <= 0x200F) || c == 0x2060 ||
           c == 0xFEFF;
}

// Spaces a line may break at (and which hang past its end). A paragraph break reads as a space wherever a
// layout keeps text on one line.
bool isSpace(char32_t c) {
    // Counting the paragraph break as a space lets singleLine break or trim at it and lets trimEnd
    // drop a trailing one.
    return c == U' ' || c == kBreak || c == 0x3000 || (c >= 0x2000 && c <= 0x200A && c != 0x2007);
}

// One decoded character. Invisible entries occupy an index for range arithmetic, but append skips
// them.
struct Char {
    char32_t c;
    uint32_t glyph;
    float advance; // points
    bool visible;
};

} // namespace

class TextLayoutBuilder {
public:
    // With no font the character list stays empty, and both layout methods return an empty layout.
    TextLayoutBuilder(std::string_view text, const Font* font) : font_(font) {
        if (!font) return;
        std::u32string decoded = utf32FromUtf8(text);
        FontFace* face = font->face();
        float scale = font->unitScale();
        FontFace::Glyph space = face->glyph(U' ');
        chars_.reserve(decoded.size());
        for (size_t i = 0; i < decoded.size(); ++i) {
            char32_t c = decoded[i];
            // "\r\n" collapses into one break. Each break carries the space glyph's advance so it
            // measures as a space on a single line.
            if (c == U'\r' || c == 0x2028 || c == 0x2029 || c == U'\n') {
                if (c == U'\r' && i + 1 < decoded.size() && decoded[i + 1] == U'\n') ++i;
                chars_.push_back({kBreak, space.index, space.advance * scale, true});
                continue;
            }
            if (c == U'\t') c = U' ';
            if (isInvisible(c)) {
                chars_.push_back({c, 0, 0, false});
                continue;
            }
            FontFace::Glyph g = face->glyph(c);
            // A glyph index of 0 means the font lacks the character; the replacement character's
            // glyph is used when the font has one, otherwise index 0 is kept.
            if (g.index == 0)
                g = face->glyph(kReplacementCharacter).index ? face->glyph(kReplacementCharacter) : g;
            chars_.push_back({c, g.index, g.advance * scale, true});
        }
        // The font's own ellipsis glyph when it has one, otherwise three dots; ellipsize sums
        // whichever advances are here.
        FontFace::Glyph ellipsis = face->glyph(0x2026);
        if (ellipsis.index) {
            ellipsis_.push_back({0x2026, ellipsis.index, ellipsis.advance * scale, true});
        } else {
            FontFace::Glyph dot = face->glyph(U'.');
            for (int k = 0; k < 3; ++k)
                ellipsis_.push_back({U'.', dot.index, dot.advance * scale, true});
        }
    }

    TextLayout wrapped(Size constraint, LineBreakMode mode, int maxLines) {
        // The font and width are set even on the empty early return.
        TextLayout layout = start(constraint.width);
        if (!font_ || chars_.empty()) return layout;
        float width = constraint.width;
        float lineHeight = font_->lineHeight();
        size_t limit = SIZE_MAX;
        // Example: maxLines 0, height 43 and lineHeight 20 give floor(43.001 / 20) = 2 lines. An
        // unlimited height with maxLines 0 leaves SIZE_MAX. The 1e9 cap keeps the size_t
        // conversion in range, and at least one line is always allowed.
        if (maxLines > 0) limit = size_t(maxLines);
        if (constraint.height < kTextUnlimited && lineHeight > 0) {
            double fitting = std::floor((double(constraint.height) + kEpsilon) / lineHeight);
            limit = std::min(limit, size_t(std::max(1.0, std::min(fitting, 1e9))));
        }
        // Every mode but CharacterWrap wraps at spaces, including the clip and truncation modes.
        bool wordWrap = mode != LineBreakModeCharacterWrap;

        // Ranges of wrapped lines, paragraph by paragraph, until one more than the limit is known.
        struct Range {
            size_t begin, end, paragraphEnd;
        };
        std::vector<Range> ranges;
        size_t p = 0;
        // Collects up to limit + 1 ranges; the extra one is how truncation is detected. Each
        // paragraph yields at least one range, so "a\n" gives a second, empty line for the empty
        // paragraph after the break.
        while (p <= chars_.size() && ranges.size() <= limit) {
            size_t paragraphEnd = p;
            while (paragraphEnd < chars_.size() && chars_[paragraphEnd].c != kBreak)
                ++paragraphEnd;
            size_t i = p;
            do {
                size_t end = 0, next = 0;
                bool split = breakLine(i, paragraphEnd, width, wordWrap, end, next);
                // Records a word split between characters; fitFontSize rejects any size that
                // causes one.
                if (split && wordWrap) layout.brokeWords_ = true;
                ranges.push_back({i, end, paragraphEnd});
                i = next;
            } while (i < paragraphEnd && ranges.size() <= limit);
            if (paragraphEnd == chars_.size()) break;
            p = paragraphEnd + 1;
        }

        // In Clip mode the last kept line runs to its paragraph's end, past the width, and
        // drawLayout clips it. The truncation modes ellipsize from the last line's start to the
        // end of the whole text, with breaks shown as spaces. The wrap modes simply drop the extra
        // lines.
        if (ranges.size() > limit) {
            ranges.resize(limit);
            layout.truncated_ = true;
            Range& last = ranges.back();
            switch (mode) {
            case LineBreakModeClip:
                last.end = trimEnd(last.begin, last.paragraphEnd);
                break;
            case LineBreakModeHeadTruncation:
            case LineBreakModeTailTruncation:
            case LineBreakModeMiddleTruncation:
                for (size_t k = 0; k + 1 < ranges.size(); ++k)
                    layout.lines_.push_back(line(ranges[k].begin, ranges[k].end));
                layout.lines_.push_back(ellipsize(last.begin, chars_.size(), width, mode));
                return layout;
            default:
                break;
            }
        }
        for (const Range& r : ranges) {
            layout.lines_.push_back(line(r.begin, r.end));
            // Marks lines wider than the box, such as a single character wider than the width or
            // the clipped last line.
            if (layout.lines_.back().width > width + kEpsilon) layout.truncated_ = true;
        }
        return layout;
    }

    TextLayout singleLine(float width, LineBreakMode mode) {
        TextLayout layout = start(width);
        if (!font_ || chars_.empty()) return layout;
        // Paragraphs are ignored here: trailing spaces and breaks are trimmed, and inner breaks
        // become spaces.
        size_t end = trimEnd(0, chars_.size());
        float natural = span(0, end);
        if (natural <= width + kEpsilon) {
            layout.lines_.push_back(line(0, end));
            return layout;
        }
        layout.truncated_ = true;
        switch (mode) {
        // A wrap mode on one line keeps only the first wrapped line.
        case LineBreakModeWordWrap:
        case LineBreakModeCharacterWrap: {
            size_t cut = 0, next = 0;
            breakLine(0, chars_.size(), width, mode == LineBreakModeWordWrap, cut, next);
            layout.lines_.push_back(line(0, cut));
            break;
        }
        case LineBreakModeClip:
            // Keeps the whole text; drawLayout clips it to the box.
            layout.lines_.push_back(line(0, end));
            break;
        default:
            // The head, tail and middle modes cut the text with the ellipsis.
            layout.lines_.push_back(ellipsize(0, chars_.size(), width, mode));
            break;
        }
        return layout;
    }

private:
    TextLayout start(float width) {
        TextLayout layout;
        layout.font_.reset(const_cast<Font*>(font_));
        // A negative width is clamped to 0.
        layout.width_ = std::max(0.0f, width);
        return layout;
    }

    size_t trimEnd(size_t begin, size_t end) const {
        while (end > begin && isSpace(chars_[end - 1].c))
            --end;
        return end;
    }
    size_t skipSpaces(size_t i, size_t end) const {
        while (i < end && isSpace(chars_[i].c))
            ++i;
        return i;
    }
    float span(size_t begin, size_t end) const {
        float w = 0;
        for (size_t i = begin; i < end; ++i)
            w += chars_[i].advance;
        return w;
    }

    // One line from `begin` within [begin, end): sets the line's end (trailing spaces excluded) and where
    // the next line starts. Answers true when a word had to be split between characters. A line always
    // takes at least one character.
    bool breakLine(size_t begin, size_t end, float width, bool wordWrap, size_t& lineEnd,
                   size_t& next) const {
        // Spaces never end a line; they hang past the width. candidate ends at the start of the
        // last space run that follows text.
        float x = 0;
        size_t candidate = SIZE_MAX; // first space after some text: a word break
        size_t i = begin;
        for (; i < end; ++i) {
            const Char& ch = chars_[i];
            if (isSpace(ch.c)) {
                if (candidate == SIZE_MAX || (i > begin && !isSpace(chars_[i - 1].c))) candidate = i;
                x += ch.advance;
                continue;
            }
            // The i > begin test makes a line take its first character even when that character is
            // wider than the width.
            if (x + ch.advance > width + kEpsilon && i > begin) break;
            x += ch.advance;
        }
        // Example: width 50, 10-point characters, "ab cde". "e" would reach 60 and stops at i = 5.
        // The space at 2 is the word break, so lineEnd = 2 and the next line starts at 3.
        if (i == end) {
            lineEnd = trimEnd(begin, end);
            next = end;
            return false;
        }
        // A space run at the very start of the line is not a usable break, hence candidate >
        // begin.
        if (wordWrap && candidate != SIZE_MAX && candidate > begin) {
            lineEnd = trimEnd(begin, candidate);
            next = skipSpaces(candidate, end);
            return false;
        }
        lineEnd = trimEnd(begin, i);
        // When only spaces come before the split point, they are kept so the line is not empty.
        if (lineEnd == begin) lineEnd = i;
        next = skipSpaces(i, end);
        return true;
    }

    // Invisible characters are dropped; a paragraph break is written as a space in the line's
    // text.
    void append(TextLayout::Line& out, const Char& ch) const {
        if (!ch.visible) return;
        appendUtf8(out.text, ch.c == kBreak ? U' ' : ch.c);
        out.glyphs.push_back(ch.glyph);
        out.advances.push_back(ch.advance);
        out.width += ch.advance;
    }

    TextLayout::Line line(size_t begin, size_t end) const {
        TextLayout::Line out;
        for (size_t i = begin; i < end; ++i)
            append(out, chars_[i]);
        return out;
    }

    // [begin, end) on one line in `width`, cut with the ellipsis where `mode` says.
    TextLayout::Line ellipsize(size_t begin, size_t end, float width, LineBreakMode mode) const {
        end = trimEnd(begin, end);
        begin = skipSpaces(begin, end);
        float ellipsisWidth = 0;
        for (const Char& ch : ellipsis_)
            ellipsisWidth += ch.advance;
        size_t front = begin, back = end; // shown: [begin, front) ... [back, end)
        // When the ellipsis alone is wider than the width, no characters are kept and only the
        // ellipsis is shown.
        float room = width - ellipsisWidth;
        if (room > -kEpsilon) {
            if (mode == LineBreakModeTailTruncation) {
                float used = 0;
                while (front < end && used + chars_[front].advance <= room + kEpsilon)
                    used += chars_[front++].advance;
            } else if (mode == LineBreakModeHeadTruncation) {
                float used = 0;
                while (back > begin && used + chars_[back - 1].advance <= room + kEpsilon)
                    used += chars_[--back].advance;
            } else {
                // Grows the narrower side first until neither next character fits. Example: room
                // 30 with 10-point characters keeps two at the front and one at the back.
                float frontWidth = 0, backWidth = 0;
                for (;;) {
                    bool frontFits =
                        front < back && frontWidth + backWidth + chars_[front].advance <= room + kEpsilon;
                    bool backFits =
                        back > front && frontWidth + backWidth + chars_[back - 1].advance <= room + kEpsilon;
                    if (frontFits && (frontWidth <= backWidth || !backFits)) {
                        frontWidth += chars_[front++].advance;
                    } else if (backFits) {
                        backWidth += chars_[--back].advance;
                    } else {
                        break;
                    }
                }
            }
        }
        TextLayout::Line out;
        // Spaces right before the ellipsis and right after it are dropped.
        for (size_t i = begin, e = trimEnd(begin, front); i < e; ++i)
            append(out, chars_[i]);
        for (const Char& ch : ellipsis_)
            append(out, ch);
        for (size_t i = skipSpaces(back, end); i < end; ++i)
            append(out, chars_[i]);
        return out;
    }

    const Font* font_;
    std::vector<Char> chars_;
    std::vector<Char> ellipsis_;
};

// ---- TextLayout ----

TextLayout TextLayout::wrapped(std::string_view text, const Font* font, Size constraint, LineBreakMode mode,
                               int maxLines) {
    return TextLayoutBuilder(text, font).wrapped(constraint, mode, maxLines);
}

TextLayout TextLayout::singleLine(std::string_view text, const Font* font, float width, LineBreakMode mode) {
    return TextLayoutBuilder(text, font).singleLine(width, mode);
}

// Line widths are capped at the layout width, so clipped lines do not widen the size. Rounding up
// after subtracting kEpsilon turns 20.0004 into 20, not 21.
Size TextLayout::size() const {
    if (lines_.empty()) return SizeZero;
    float widest = 0;
    for (const Line& l : lines_)
        widest = std::max(widest, std::min(l.width, width_));
    float height = float(lines_.size()) * lineHeight();
    return Size{std::ceil(widest - kEpsilon), std::ceil(height - kEpsilon)};
}

void TextLayout::draw(Rect rect, TextAlignment alignment) const {
    if (GraphicsContext* context = GraphicsContext::current())
        context->drawTextLayout(*this, rect, alignment);
}

void drawLayout(cairo_t* cr, const TextLayout& layout, Rect rect, TextAlignment alignment) {
    const Font* font = layout.font();
    if (!cr || !font || layout.lines().empty()) return;
    // An unlimited rect width aligns against the layout's own width instead.
    float box = rect.size.width >= kTextUnlimited / 2 ? layout.size().width : rect.size.width;
    float factor = alignment == TextAlignmentCenter ? 0.5f : alignment == TextAlignmentRight ? 1.0f : 0.0f;
    float lineHeight = font->lineHeight();

    cairo_save(cr);
    setCairoFont(cr, font);

    std::vector<cairo_glyph_t> glyphs;
    for (size_t i = 0; i < layout.lines().size(); ++i) {
        const TextLayout::Line& l = layout.lines()[i];
        float top = rect.origin.y + float(i) * lineHeight;
        // Example: a box of 100 and a line of 60, centred, start 20 points in. A line wider than
        // the box starts at the box's left edge.
        float x = rect.origin.x + (box - std::min(l.width, box)) * factor;
        double baseline = top + font->ascender();
        glyphs.clear();
        for (size_t g = 0; g < l.glyphs.size(); ++g) {
            glyphs.push_back(cairo_glyph_t{l.glyphs[g], x, baseline});
            x += l.advances[g];
        }
        bool clip = l.width > box + kEpsilon;
        // Only lines wider than the box get a clip, nested in its own save and restore.
        if (clip) {
            cairo_save(cr);
            cairo_rectangle(cr, rect.origin.x, top, box, lineHeight);
            cairo_clip(cr);
        }
        cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
        if (clip) cairo_restore(cr);
    }
    cairo_restore(cr);
}

// ---- the string operations ----

Size sizeWithFont(std::string_view text, const Font* font) {
    // With an unlimited width, the single line's natural size is returned.
    return TextLayout::singleLine(text, font, kTextUnlimited, LineBreakModeWordWrap).size();
}

Size sizeWithFont(std::string_view text, const Font* font, float width, LineBreakMode mode) {
    return TextLayout::singleLine(text, font, width, mode).size();
}

Size sizeWithFont(std::string_view text, const Font* font, Size constraint, LineBreakMode mode) {
    return TextLayout::wrapped(text, font, constraint, mode).size();
}

namespace {

// The size at which one line of `text` fits `width`, not below `minFontSize`.
float shrinkToWidth(std::string_view text, const Font* font, float width, float minFontSize) {
    // The full size is kept when the minimum is not smaller than it, or when the text already fits
    // or is empty.
    float size = font->pointSize();
    if (!(minFontSize < size)) return size;
    TextLayout line = TextLayout::singleLine(text, font, kTextUnlimited, LineBreakModeClip);
    float natural = line.lines().empty() ? 0 : line.lines()[0].width;
    if (natural <= width + kEpsilon || natural <= 0) return size;
    // Unhinted widths are proportional to the size; the loop only absorbs rounding.
    float candidate = std::max(minFontSize, size * std::max(0.0f, width) / natural);
    while (candidate > minFontSize && natural * candidate / size > width + kEpsilon)
        candidate = std::max(minFontSize, candidate - 0.01f);
    // A zero candidate, possible when the width is 0 and the minimum is not positive, falls back
    // to the full size.
    return candidate > 0 ? candidate : size;
}

} // namespace

Size sizeWithFont(std::string_view text, const Font* font, float minFontSize, float* actualFontSize,
                  float width, LineBreakMode mode) {
    if (!font) {
        if (actualFontSize) *actualFontSize = 0;
        return SizeZero;
    }
    float actual = shrinkToWidth(text, font, width, minFontSize);
    if (actualFontSize) *actualFontSize = actual;
    Ref<Font> sized = font->fontWithSize(actual);
    return TextLayout::singleLine(text, sized.get(), width, mode).size();
}

Size drawAtPoint(cairo_t* cr, std::string_view text, Point point, const Font* font) {
    TextLayout layout = TextLayout::singleLine(text, font, kTextUnlimited, LineBreakModeWordWrap);
    drawLayout(cr, layout, Rect{point, layout.size()}, TextAlignmentLeft);
    return layout.size();
}

Size drawAtPoint(cairo_t* cr, std::string_view text, Point point, float width, const Font* font,
                 LineBreakMode mode) {
    TextLayout layout = TextLayout::singleLine(text, font, width, mode);
    drawLayout(cr, layout, Rect{point, Size{width, layout.lineHeight()}}, TextAlignmentLeft);
    return layout.size();
}

Size drawAtPoint(cairo_t* cr, std::string_view text, Point point, float width, const Font* font,
                 float minFontSize, float* actualFontSize, LineBreakMode mode,
                 BaselineAdjustment adjustment) {
    if (!font) {
        if (actualFontSize) *actualFontSize = 0;
        return SizeZero;
    }
    float actual = shrinkToWidth(text, font, width, minFontSize);
    if (actualFontSize) *actualFontSize = actual;
    Ref<Font> sized = font->fontWithSize(actual);
    // Baselines: a shrink from ascender 16 to 12 moves the text down 4 points. Centres: the text
    // moves down by half the line-height difference.
    if (adjustment == BaselineAdjustmentAlignBaselines)
        point.y += font->ascender() - sized->ascender();
    else if (adjustment == BaselineAdjustmentAlignCenters)
        point.y += (font->lineHeight() - sized->lineHeight()) / 2;
    return drawAtPoint(cr, text, point, width, sized.get(), mode);
}

Size drawInRect(cairo_t* cr, std::string_view text, Rect rect, const Font* font, LineBreakMode mode,
                TextAlignment alignment) {
    TextLayout layout = TextLayout::wrapped(text, font, rect.size, mode);
    drawLayout(cr, layout, rect, alignment);
    return layout.size();
}

Size drawAtPoint(std::string_view text, Point point, const Font* font) {
    GraphicsContext* context = GraphicsContext::current();
    return context ? context->drawTextAtPoint(text, point, font) : SizeZero;
}

Size drawAtPoint(std::string_view text, Point point, float width, const Font* font, LineBreakMode mode) {
    // At its own size the shrinking form draws the plain line.
    return drawAtPoint(text, point, width, font, font ? font->pointSize() : 0, nullptr, mode,
                       BaselineAdjustmentNone);
}

Size drawAtPoint(std::string_view text, Point point, float width, const Font* font, float minFontSize,
                 float* actualFontSize, LineBreakMode mode, BaselineAdjustment adjustment) {
    GraphicsContext* context = GraphicsContext::current();
    // Without a context, the size is zero and actualFontSize is zeroed, as for a null font.
    if (!context) {
        if (actualFontSize) *actualFontSize = 0;
        return SizeZero;
    }
    return context->drawTextAtPoint(text, point, width, font, minFontSize, actualFontSize, mode, adjustment);
}

Size drawInRect(std::string_view text, Rect rect, const Font* font, LineBreakMode mode,
                TextAlignment alignment) {
    GraphicsContext* context = GraphicsContext::current();
    return context ? context->drawText(text, rect, font, mode, alignment) : SizeZero;
}

float fitFontSize(std::string_view text, const Font* font, Size bounds, float minimumSize, LineBreakMode mode,
                  int numberOfLines) {
    if (!font) return 0;
    float size = font->pointSize();
    if (!(minimumSize < size)) return size;
    minimumSize = std::max(minimumSize, 1.0f);
    // Steps down one point at a time and returns the first size that neither truncates nor splits
    // words, nor, for one line, is taller than the bounds. Example: size 17 with minimum 12.5
    // tries 17, 16, 15, 14, 13 and then 12.5.
    for (float candidate = size;; candidate -= 1) {
        candidate = std::max(candidate, minimumSize);
        Ref<Font> sized = font->fontWithSize(candidate);
        TextLayout layout = numberOfLines == 1
                                ? TextLayout::singleLine(text, sized.get(), bounds.width, mode)
                                : TextLayout::wrapped(text, sized.get(), bounds, mode, numberOfLines);
        bool tall = numberOfLines == 1 && layout.lineHeight() > bounds.height + kEpsilon;
        if (!layout.truncated() && !layout.brokeWords() && !tall) return candidate;
        // The clamp above makes the last try exactly minimumSize, which ends the loop.
        if (candidate <= minimumSize) return minimumSize;
    }
}

bool drawTextInBitmap(uint8_t* pixels, int width, int height, size_t bytesPerRow, ImagePixelFormat format,
                      std::string_view text, Rect rect, const Font* font, LineBreakMode mode,
                      TextAlignment alignment, const Color* color, int numberOfLines) {
    bool alphaOnly = format == ImagePixelFormat::Alpha8;
    // Only Alpha8 and RGBA8Premultiplied buffers are accepted, and bytesPerRow must cover a full
    // row of pixels.
    if (!pixels || width <= 0 || height <= 0 || width > kImageMaxSide || height > kImageMaxSide ||
        (!alphaOnly && format != ImagePixelFormat::RGBA8Premultiplied) ||
        bytesPerRow < size_t(width) * size_t(bytesPerPixel(format))) {
        log("Text: cannot draw into a %d x %d buffer of format %d", width, height, int(format));
        return false;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(alphaOnly ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        log("Text: cannot make a %d x %d surface", width, height);
        return false;
    }
    uint8_t* data = cairo_image_surface_get_data(surface);
    size_t stride = size_t(cairo_image_surface_get_stride(surface));
    // Copies through cairo's own stride, packing each premultiplied RGBA pixel into cairo's native
    // A<<24 | R<<16 | G<<8 | B word.
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = pixels + bytesPerRow * size_t(y);
        uint8_t* row = data + stride * size_t(y);
        if (alphaOnly) {
            std::memcpy(row, in, size_t(width));
            continue;
        }
        auto* out = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < width; ++x, in += 4)
            out[x] = uint32_t(in[3]) << 24 | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
    }
    // Tells cairo its data was written directly, before any drawing.
    cairo_surface_mark_dirty(surface);

    cairo_t* cr = cairo_create(surface);
    // An A8 surface keeps only alpha, so it draws in opaque white whatever colour is given.
    if (color && !alphaOnly)
        setCairoSource(cr, color);
    else
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
    drawLayout(cr, TextLayout::wrapped(text, font, rect.size, mode, numberOfLines), rect, alignment);
    cairo_destroy(cr);
    // Flushed so that pending drawing reaches the data before it is read back.
    cairo_surface_flush(surface);

    // Unpacks each word back into R, G, B, A bytes in the caller's rows.
    for (int y = 0; y < height; ++y) {
        uint8_t* out = pixels + bytesPerRow * size_t(y);
        const uint8_t* row = data + stride * size_t(y);
        if (alphaOnly) {
            std::memcpy(out, row, size_t(width));
            continue;
        }
        const auto* in = reinterpret_cast<const uint32_t*>(row);
        for (int x = 0; x < width; ++x, out += 4) {
            uint32_t v = in[x];
            out[0] = uint8_t(v >> 16), out[1] = uint8_t(v >> 8), out[2] = uint8_t(v),
            out[3] = uint8_t(v >> 24);
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

void setCairoFont(cairo_t* cr, const Font* font) {
    cairo_set_font_face(cr, cairoFace(font->face()));
    // The cairo font size is the font's point size, matching the unitScale advances the layout
    // measured.
    cairo_set_font_size(cr, font->pointSize());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Metric hinting is off, which keeps glyph metrics unhinted and proportional to size, as
    // shrinkToWidth assumes.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

} // namespace platform
