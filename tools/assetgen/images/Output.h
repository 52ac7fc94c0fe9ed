// Where the generator's files go: a bundle folder, every name recorded for the manifest. Pictures and frame
// lists are drawn twice, at 1x under their own names and at 2x under their "@2x" names.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "tools/assetgen/images/Draw.h"

namespace assetgen {

inline constexpr double kScales[] = {1, 2};

// A picture drawn into a canvas of its size in points.
using DrawFunction = std::function<void(cairo_t* cr, double width, double height)>;

class Output {
public:
    explicit Output(std::string folder);

    // False once any write failed (each failure is logged).
    bool ok() const { return ok_; }
    const std::string& folder() const { return folder_; }
    // Manifest lines, in the order written: "<kind> <name>" or "frame <name> <list>".
    const std::vector<std::string>& manifest() const { return manifest_; }

    void writeFile(const std::string& name, const platform::Bytes& bytes);
    void writeText(const std::string& name, const std::string& text);
    void writePropertyList(const std::string& name, const platform::Value& value);
    void fail(const std::string& why);
    void record(const std::string& line) { manifest_.push_back(line); }

    // A whole picture of `width` × `height` points, as "<name>" and "<name>@2x".
    void picture(const std::string& name, double width, double height, const DrawFunction& draw);

private:
    std::string folder_;
    bool ok_ = true;
    std::vector<std::string> manifest_;
};

// Frames packed into one texture, with a frame list (format 2) per scale: "<name>.png" and "<name>.plist",
// "<name>@2x.png" and "<name>@2x.plist". Frame rectangles are pixels of their scale's texture.
class SpriteSheet {
public:
    explicit SpriteSheet(std::string name) : name_(std::move(name)) {}
    void add(std::string frame, double width, double height, DrawFunction draw);
    void write(Output& out) const;

private:
    struct Frame {
        std::string name;
        double width, height;
        DrawFunction draw;
    };
    std::string name_;
    std::vector<Frame> frames_;
};

} // namespace assetgen
