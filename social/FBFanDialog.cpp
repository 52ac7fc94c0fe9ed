/*
 * Loads the site's fan page with the fan id passed as "id".
 */
#include "social/FBFanDialog.h"

bool FBFanDialog::initWithFanId(const std::string& fanId) {
    if (!init()) return false;
    fanId_ = fanId;
    return true;
}

void FBFanDialog::load() {
    loadURL(siteURL(kFanPath), "GET", {{"id", fanId_}}, {});
}
