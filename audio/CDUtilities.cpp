#include "audio/CDUtilities.h"

#include "platform/foundation/Bundle.h"

// TODO: forward to CCFileUtils::fullPathFromRelativePath once the engine's file utilities exist, so that
// sounds follow the same resource rules as every other file; until then this is the only lookup.
std::string CDUtilities::fullPathFromRelativePath(const std::string& relPath) {
    if (!relPath.empty() && relPath[0] == '/') return relPath;
    size_t slash = relPath.find_last_of('/');
    std::string name = slash == std::string::npos ? relPath : relPath.substr(slash + 1);
    std::string directory = slash == std::string::npos ? std::string() : relPath.substr(0, slash);
    if (name.empty()) return relPath;
    std::string found = platform::Bundle::main()->pathForResource(name, {}, directory);
    return found.empty() ? relPath : found;
}
