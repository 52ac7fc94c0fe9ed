/*
 * Implements the path-string helpers purely on string_view and string, with no file-system access.
 * Two private helpers do the shared work: trimTrailingSlashes drops trailing '/' but keeps a lone
 * "/", and collapseSlashes squeezes each run of '/' into one before trimming. Most public
 * functions trim first, then split at the last '/' found with rfind.
 */
#include "platform/foundation/Paths.h"

namespace platform {

namespace {

// Stops at one character, so "/" and "///" both end as "/", while "" stays "".
std::string_view trimTrailingSlashes(std::string_view p) {
    while (p.size() > 1 && p.back() == '/')
        p.remove_suffix(1);
    return p;
}

std::string collapseSlashes(std::string_view p) {
    std::string out;
    out.reserve(p.size());
    for (char c : p) {
        // A slash is skipped when the last kept character is already a slash: "a//b" becomes "a/b"
        // and "//a" becomes "/a".
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    return std::string(trimTrailingSlashes(out));
}

} // namespace

std::string lastPathComponent(std::string_view path) {
    std::string_view p = trimTrailingSlashes(path);
    // "/" and "" answer themselves; a trimmed path with no slash is its own last component.
    if (p == "/" || p.empty()) return std::string(p);
    std::size_t slash = p.rfind('/');
    return std::string(slash == std::string_view::npos ? p : p.substr(slash + 1));
}

std::string pathExtension(std::string_view path) {
    std::string name = lastPathComponent(path);
    std::size_t dot = name.rfind('.');
    // dot == 0 refuses names like ".profile"; for "/tmp/a.b.c" the name is "a.b.c", rfind gives 3
    // and the answer is "c".
    if (dot == std::string::npos || dot == 0 || name == "/") return std::string();
    return name.substr(dot + 1);
}

std::string stringByDeletingPathExtension(std::string_view path) {
    std::string_view p = trimTrailingSlashes(path);
    std::size_t slash = p.rfind('/');
    std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = p.rfind('.');
    // A dot at or before nameStart is not an extension: in "/a.b/c" the dot at 2 lies before
    // nameStart 5, and in ".tiff" the dot at 0 equals nameStart 0.
    if (dot == std::string_view::npos || dot <= nameStart) return std::string(p);
    return std::string(p.substr(0, dot));
}

std::string stringByDeletingLastPathComponent(std::string_view path) {
    std::string_view p = trimTrailingSlashes(path);
    if (p == "/") return "/";
    std::size_t slash = p.rfind('/');
    if (slash == std::string_view::npos) return std::string();
    // A slash at index 0 means the parent is the root: "/tmp" answers "/".
    if (slash == 0) return "/";
    // Trimmed again because doubled slashes may precede the last one: "a//b" cuts to "a/", which
    // answers "a".
    return std::string(trimTrailingSlashes(p.substr(0, slash)));
}

std::string stringByAppendingPathComponent(std::string_view path, std::string_view component) {
    // An empty path adds no separator, so "" + "a" is "a" rather than "/a".
    if (path.empty()) return collapseSlashes(component);
    std::string joined(path);
    joined += '/';
    joined += component;
    return collapseSlashes(joined);
}

std::string stringByAppendingPathExtension(std::string_view path, std::string_view extension) {
    std::string_view p = trimTrailingSlashes(path);
    if (p.empty() || p == "/" || extension.empty() || extension.find('/') != std::string_view::npos)
        return std::string(p);
    std::string out(p);
    out += '.';
    out += extension;
    return out;
}

bool isAbsolutePath(std::string_view path) {
    // A leading '~' also counts as absolute; it is not expanded here.
    return !path.empty() && (path.front() == '/' || path.front() == '~');
}

} // namespace platform
