// The count of open toolkit connections, which shows the application's network-activity indicator while
// it is above 0. Any thread may call these; the indicator is set on the main thread.
#pragma once

void TTNetworkRequestStarted();
// Never takes the count below 0.
void TTNetworkRequestStopped();
// The count now (tests).
int TTNetworkRequestCount();
