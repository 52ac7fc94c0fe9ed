/*
 * Writes generated files under one folder and notes each asset in a record. fail logs a failure
 * and clears ok_ but does not stop the run, so later writes are still tried. picture draws one
 * vector drawing at each scale. SpriteSheet collects frames with add and draws nothing until
 * write, which packs, draws and lists them once per scale.
 */
#include "tools/assetgen/images/Output.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Strings.h"

namespace assetgen {

namespace {
std::string scaledName(const std::string& name, double scale) {
    if (scale == 1) return name;
    std::string base = platform::stringByDeletingPathExtension(name);
    std::string extension = platform::pathExtension(name);
    return base + "@2x" + (extension.empty() ? "" : "." + extension);
}

std::string rectString(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}
std::string sizeString(int w, int h) {
    return "{" + std::to_string(w) + "," + std::to_string(h) + "}";
}
} // namespace

// A folder that cannot be made only clears ok_. The writes that follow are still tried and fail
// one by one.
Output::Output(std::string folder) : folder_(std::move(folder)) {
    if (!platform::isDirectory(folder_) && !platform::createDirectory(folder_))
        fail("cannot make the folder " + folder_);
}

void Output::fail(const std::string& why) {
    platform::log("assetgen: %s", why.c_str());
    ok_ = false;
}

void Output::writeFile(const std::string& name, const platform::Bytes& bytes) {
    // An empty buffer counts as a failure. This is how a Canvas whose PNG encoding failed shows
    // up.
    if (bytes.empty()) {
        fail("nothing to write for " + name);
        return;
    }
    const std::string path = platform::stringByAppendingPathComponent(folder_, name);
    // Some resources live in sub-bundles ("FBResources.bundle/images/...").
    const std::string parent = platform::stringByDeletingLastPathComponent(path);
    // If the parent folder cannot be made, the write is still tried.
    if (!platform::isDirectory(parent) && !platform::createDirectory(parent))
        fail("cannot make the folder " + parent);
    if (!platform::writeFileAtomically(path, bytes)) fail("cannot write " + path);
}

void Output::writeText(const std::string& name, const std::string& text) {
    writeFile(name, platform::Bytes(text.begin(), text.end()));
}

void Output::writePropertyList(const std::string& name, const platform::Value& value) {
    writeFile(name, platform::writePropertyList(value, platform::PropertyListFormat::XML));
}

// The drawing function always gets the size in points. The canvas scale alone turns that into
// pixels.
void Output::picture(const std::string& name, double width, double height, const DrawFunction& draw) {
    for (double scale : kScales) {
        Canvas canvas(width, height, scale);
        draw(canvas.cr(), width, height);
        writeFile(scaledName(name, scale), canvas.png());
    }
    record("picture " + name);
}

void SpriteSheet::add(std::string frame, double width, double height, DrawFunction draw) {
    frames_.push_back(Frame{std::move(frame), width, height, std::move(draw)});
}

void SpriteSheet::write(Output& out) const {
    const std::string image = name_ + ".png";
    for (double scale : kScales) {
        // Shelf packing, tallest first (ties by order of addition), one pixel of air around each frame.
        std::vector<size_t> order(frames_.size());
        std::iota(order.begin(), order.end(), 0);
        // The small subtraction stops floating-point error from rounding an exact size up. For
        // example, 10.5 points at scale 2 gives 21 pixels, not 22.
        auto pixels = [scale](double points) { return int(std::ceil(points * scale - 1e-9)); };
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return pixels(frames_[a].height) > pixels(frames_[b].height);
        });
        // The width starts at 256 × scale and doubles until the widest frame plus its two border
        // pixels fits. For example, a 300-pixel frame at 1x needs 302, so the width becomes 512.
        int sheetWidth = int(256 * scale);
        for (const Frame& f : frames_)
            while (pixels(f.width) + 2 > sheetWidth)
                sheetWidth *= 2;
        struct Place {
            int x, y, w, h;
        };
        std::vector<Place> places(frames_.size());
        int x = 1, y = 1, shelf = 0;
        for (size_t i : order) {
            int w = pixels(frames_[i].width), h = pixels(frames_[i].height);
            if (x + w + 1 > sheetWidth) {
                x = 1;
                // The next shelf starts below the tallest frame on this one, with 2 pixels between
                // them.
                y += shelf + 2;
                shelf = 0;
            }
            places[i] = {x, y, w, h};
            x += w + 2;
            shelf = std::max(shelf, h);
        }
        const int sheetHeight = y + shelf + 1;

        // The size is given in points (pixels ÷ scale), so the canvas comes back to exactly
        // sheetWidth × sheetHeight pixels.
        Canvas canvas(sheetWidth / scale, sheetHeight / scale, scale);
        cairo_t* cr = canvas.cr();
        platform::Value frames = platform::Value::dictionary();
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            const Place& p = places[i];
            cairo_save(cr);
            // The identity matrix makes the translation and clip work in sheet pixels. The clip
            // keeps each drawing inside its own place. The scale after the clip lets draw work in
            // points, and restore undoes all of it for the next frame.
            cairo_identity_matrix(cr);
            cairo_translate(cr, p.x, p.y);
            cairo_rectangle(cr, 0, 0, p.w, p.h);
            cairo_clip(cr);
            cairo_scale(cr, scale, scale);
            f.draw(cr, f.width, f.height);
            cairo_restore(cr);

            platform::Value entry = platform::Value::dictionary();
            // Frames are never trimmed or rotated, so the source rectangle and size equal the
            // placed frame.
            entry.set("frame", rectString(p.x, p.y, p.w, p.h));
            entry.set("offset", "{0,0}");
            entry.set("rotated", false);
            entry.set("sourceColorRect", rectString(0, 0, p.w, p.h));
            entry.set("sourceSize", sizeString(p.w, p.h));
            frames.set(f.name, entry);
        }
        platform::Value metadata = platform::Value::dictionary();
        metadata.set("format", 2);
        metadata.set("size", sizeString(sheetWidth, sheetHeight));
        // Each scale's list names the image of that same scale.
        metadata.set("textureFileName", scaledName(image, scale));
        platform::Value list = platform::Value::dictionary();
        list.set("frames", frames);
        list.set("metadata", metadata);

        out.writeFile(scaledName(image, scale), canvas.png());
        out.writePropertyList(scaledName(name_ + ".plist", scale), list);
    }
    // Recorded once, after all scales, with the 1x names: the sheet, its list and one line per
    // frame.
    out.record("frames " + name_ + ".plist");
    out.record("sheet " + image);
    for (const Frame& f : frames_)
        out.record("frame " + f.name + " " + name_ + ".plist");
}

} // namespace assetgen
