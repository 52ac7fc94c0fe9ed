// The application's sandbox: a home folder with Documents, Library/Caches, Library/Preferences and tmp.
//
// The home is $PARKDASH_HOME, else $XDG_DATA_HOME/parkdash, else ~/.local/share/parkdash; it is read
// anew at every call, so a test that points PARKDASH_HOME elsewhere is followed at once. Every accessor
// creates its folder when missing.
//
// Error model: answers the path even when the folder could not be created (that failure is logged once
// per call by the file layer); later file operations then fail and report. Any thread may call these.
#pragma once

#include <string>

namespace platform {

class Sandbox {
public:
    static std::string home();
    static std::string documents();
    static std::string library();
    static std::string caches();
    static std::string preferences();
    static std::string temporary();
};

} // namespace platform
