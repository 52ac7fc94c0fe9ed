#include "audio/CDUtilities.h"

#include "engine/CCFileUtils.h"

// Sounds follow the same resource rules as every other file of the engine.
std::string CDUtilities::fullPathFromRelativePath(const std::string& relPath) {
    return CCFileUtils::fullPathFromRelativePath(relPath);
}
