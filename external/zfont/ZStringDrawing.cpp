/*
 * Measures and draws plain and attributed text through the platform text layout, and gives
 * attributed strings their per-run colours. The plain calls pass the ZFont's text font straight to
 * the layout. drawAttributedStringInRect lays out the attributed string's plain text, then gets
 * each glyph's colour by matching the line texts against the shown characters (shownCharacters,
 * then lineColors). It draws each line in runs of one colour. The matching only works while
 * shownCharacters rewrites characters the way the layout writes them into its lines.
 */
#include "external/zfont/ZStringDrawing.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/Strings.h"
#include "platform/ui/GraphicsContext.h"

using platform::Color;
using platform::GraphicsContext;
using platform::LineBreakMode;
using platform::Rect;
using platform::Ref;
using platform::Size;
using platform::TextAlignment;
using platform::TextLayout;

namespace {

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029;
}

// The characters the layout shows, as it writes them in its lines: breaks and tabs read as spaces and
// invisible characters drop out. Each keeps its colour.
struct Shown {
    char32_t c;
    Color* color;
};

std::vector<Shown> shownCharacters(const ZAttributedString* string, Color* defaultColor) {
    const std::u16string& units = string->utf16String();
    const auto& runs = string->attributes();
    std::vector<Shown> out;
    size_t run = 0;
    for (size_t i = 0; i < units.size();) {
        // Runs are in order of start index, and the current run is the last one that starts at or
        // before i, so it only moves forward; with runs at 0 and 5, units 0–4 take the first run's
        // colour.
        while (run + 1 < runs.size() && runs[run + 1]->index() <= i)
            ++run;
        // Advances i past one or two code units, so the loop has no step of its own.
        char32_t c = platform::decodeUtf16(units, i);
        // A CR directly followed by LF is dropped, so the pair turns into the single space the LF
        // becomes.
        if (c == U'\r' && i < units.size() && units[i] == u'\n') continue;
        if (isLineBreak(c) || c == U'\t') c = U' ';
        bool invisible = c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || (c >= 0x200B && c <= 0x200F) ||
                         c == 0x2060 || c == 0xFEFF;
        if (invisible) continue;
        Color* color = defaultColor;
        if (const platform::Value* v = runs[run]->attributes().find(ZForegroundColorAttributeName))
            if (auto* candidate = dynamic_cast<Color*>(v->object().get())) color = candidate;
        out.push_back({c, color});
    }
    return out;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A && c != 0x2007);
}

// The colour of every glyph of every line. Lines are consecutive stretches of the shown characters with
// spaces between them; a truncated line shows its head, the ellipsis and then a tail of the whole text.
std::vector<std::vector<Color*>> lineColors(const TextLayout& layout, const std::vector<Shown>& shown,
                                            Color* defaultColor) {
    std::vector<std::vector<Color*>> colors;
    size_t cursor = 0;
    for (const TextLayout::Line& line : layout.lines()) {
        std::u32string chars = platform::utf32FromUtf8(line.text);
        std::vector<Color*> lineColor(chars.size(), defaultColor);
        // Skips the spaces the layout dropped between lines, but keeps a space the line itself
        // starts with.
        while (cursor < shown.size() && isSpace(shown[cursor].c) &&
               (chars.empty() || shown[cursor].c != chars[0]))
            ++cursor;
        size_t k = 0;
        // Pairs line characters with shown characters while they agree; k stops at the first
        // difference, which is where a truncation ellipsis stands.
        for (; k < chars.size() && cursor < shown.size() && shown[cursor].c == chars[k]; ++k)
            lineColor[k] = shown[cursor++].color;
        if (k < chars.size()) {
            // A single … counts as one character, and any other mismatch is taken as a
            // three-character ellipsis. Example: shown "Hello world" and line "Hel…ld" give k=3
            // and tail=4, so the last two glyphs take the colours of 'l' and 'd' from the end of
            // the text.
            size_t ellipsis = chars[k] == 0x2026 ? 1 : 3;
            size_t tail = std::min(chars.size(), k + ellipsis);
            size_t back = shown.size();
            while (back > 0 && isSpace(shown[back - 1].c))
                --back;
            for (size_t j = chars.size(); j > tail && back > 0; --j)
                lineColor[j - 1] = shown[--back].color;
            // The ellipsis takes the colour just before it, else the one just after it, else the
            // default.
            Color* around = k > 0 ? lineColor[k - 1] : tail < chars.size() ? lineColor[tail] : defaultColor;
            for (size_t j = k; j < tail; ++j)
                lineColor[j] = around;
            // Nothing is matched after a truncated line, so any later line keeps the default
            // colour.
            cursor = shown.size();
        }
        colors.push_back(std::move(lineColor));
    }
    return colors;
}

} // namespace

Size sizeWithZFont(std::string_view text, ZFont* font) {
    if (!font) return platform::SizeZero;
    Size size = platform::sizeWithFont(text, font->textFont());
    return Size{size.width, font->leading()};
}

Size sizeWithZFont(std::string_view text, ZFont* font, Size constraint, LineBreakMode mode,
                   int numberOfLines) {
    if (!font) return platform::SizeZero;
    return TextLayout::wrapped(text, font->textFont(), constraint, mode, numberOfLines).size();
}

Size drawAtPointWithZFont(std::string_view text, platform::Point point, float width, ZFont* font,
                          LineBreakMode mode) {
    if (!font) return platform::SizeZero;
    return platform::drawAtPoint(text, point, width, font->textFont(), mode);
}

Size drawInRectWithZFont(std::string_view text, Rect rect, ZFont* font, LineBreakMode mode,
                         TextAlignment alignment, int numberOfLines) {
    if (!font || !GraphicsContext::current()) return platform::SizeZero;
    TextLayout layout = TextLayout::wrapped(text, font->textFont(), rect.size, mode, numberOfLines);
    layout.draw(rect, alignment);
    return layout.size();
}

Size sizeOfAttributedString(const ZAttributedString* string, ZFont* font) {
    return string ? sizeWithZFont(string->string(), font) : platform::SizeZero;
}

Size sizeOfAttributedString(const ZAttributedString* string, ZFont* font, Size constraint, LineBreakMode mode,
                            int numberOfLines) {
    return string ? sizeWithZFont(string->string(), font, constraint, mode, numberOfLines)
                  : platform::SizeZero;
}

Size drawAttributedStringInRect(const ZAttributedString* string, Rect rect, ZFont* font, LineBreakMode mode,
                                TextAlignment alignment, int numberOfLines, Color* defaultColor) {
    GraphicsContext* context = GraphicsContext::current();
    if (!context || !string || !font || !font->textFont()) return platform::SizeZero;
    platform::Font* textFont = font->textFont();
    TextLayout layout = TextLayout::wrapped(string->string(), textFont, rect.size, mode, numberOfLines);
    Ref<Color> fallback = defaultColor ? Ref<Color>(defaultColor) : Color::blackColor();
    std::vector<std::vector<Color*>> colors =
        lineColors(layout, shownCharacters(string, fallback.get()), fallback.get());

    // Placed as the text module places its lines, run by run of one colour.
    float box = rect.size.width >= platform::kTextUnlimited / 2 ? layout.size().width : rect.size.width;
    float factor = alignment == platform::TextAlignmentCenter  ? 0.5f
                   : alignment == platform::TextAlignmentRight ? 1.0f
                                                               : 0.0f;
    context->saveGState();
    std::vector<platform::Point> positions;
    for (size_t i = 0; i < layout.lines().size(); ++i) {
        const TextLayout::Line& line = layout.lines()[i];
        float top = rect.origin.y + float(i) * textFont->lineHeight();
        // A line wider than the box starts at the box's left edge, because the offset is never
        // negative.
        double x = rect.origin.x + (box - std::min(line.width, box)) * factor;
        float baseline = top + textFont->ascender();
        // A line that overflows the box by more than rounding is clipped to the box for its own
        // line height, inside a state of its own.
        bool clip = line.width > box + 1e-3f;
        if (clip) {
            context->saveGState();
            context->clipToRect(Rect{{rect.origin.x, top}, {box, textFont->lineHeight()}});
        }
        const std::vector<Color*>& lineColor = colors[i];
        size_t g = 0;
        while (g < line.glyphs.size()) {
            // Glyphs past the colour list, where the layout has more glyphs than the line text has
            // characters, take the fallback colour.
            Color* color = g < lineColor.size() ? lineColor[g] : fallback.get();
            size_t first = g;
            positions.clear();
            // Consecutive glyphs with the same colour object are drawn in one call; colours are
            // compared by pointer, so equal but distinct objects start a new run.
            while (g < line.glyphs.size() &&
                   (g < lineColor.size() ? lineColor[g] : fallback.get()) == color) {
                positions.push_back(platform::Point{float(x), baseline});
                x += line.advances[g];
                ++g;
            }
            context->setFillColor(color);
            context->showGlyphsAtPositions(line.glyphs.data() + first, positions.data(), positions.size(),
                                           textFont);
        }
        if (clip) context->restoreGState();
    }
    // Restores the fill colour the runs changed.
    context->restoreGState();
    return layout.size();
}
