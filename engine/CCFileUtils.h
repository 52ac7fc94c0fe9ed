// Resource names to bundle paths, and the variants of a file for high-resolution screens ("@2x") and for
// the tablet ("-iPad" / "-ipad"). Every rule falls back to the name it was given: a missing variant is
// never an error.
//
// Threads: any thread (the texture loader resolves paths too); `deviceSpecificFileName` asks the device
// and so belongs to the main thread.
#pragma once

#include <string>
#include <string_view>

class CCFileUtils {
public:
    CCFileUtils() = delete;

    // An absolute path as it is; otherwise the loading bundle's file of that name in that folder, or the
    // path itself when the bundle has none.
    static std::string fullPathFromRelativePath(std::string_view path);
    // "@2x" before the last "." of the last path component ("bg.jpeg" -> "bg@2x.jpeg"), or appended when
    // that component has no ".".
    static std::string hiResPath(std::string_view path);
    // The "@2x" form when the content scale factor is exactly 2 and that file exists; else the path.
    static std::string hiResPathIfExists(std::string_view path);
    // On a tablet, "name-iPad.ext" or else "name-ipad.ext" when the bundle has it; else the name.
    static std::string deviceSpecificFileName(std::string_view name);

    // Pixels per point of the GL surface, as the director sets it (1 until then). Read by the path rules
    // and the texture cache, from any thread.
    static float contentScaleFactor();
    static void setContentScaleFactor(float factor);
};
