/*
 * Shows a page's fan dialog as a GET of the fan path with the stored page id.
 */
#include "social/FacebookFanDialog.h"

bool FacebookFanDialog::initWithFanId(const std::string& fanId) {
    if (!init()) return false;
    fanId_ = fanId;
    return true;
}

void FacebookFanDialog::load() {
    loadURL(siteURL(kFanPath), "GET", {{"id", fanId_}}, {});
}
