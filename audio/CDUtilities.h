// Helpers of the sound engine.
#pragma once

#include <string>

class CDUtilities {
public:
    // An absolute path is returned as it is; otherwise the file is looked up among the application's
    // resources (the last component by name, in the folder the other components name) and its full path
    // returned, or the path as given when there is no such resource.
    static std::string fullPathFromRelativePath(const std::string& relPath);
};
