// Services of the platform that the system reaches through the network on a phone, kept here as our own
// small stand-ins whose state lives in the sandbox.
//
// Error model: every operation answers asynchronously with a `platform::Error` (null on success) and
// changes nothing stored when it fails; stored files that do not parse read as empty, with one log line.
#pragma once

#include "platform/services/GameService.h"
