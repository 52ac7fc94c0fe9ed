// The services module: our own small stand-ins for the platform's services (the game service, the mail
// composer), whose state and products live as files in the sandbox.
//
// Error model: the game service answers asynchronously with a `platform::Error` (null on success) and
// changes nothing stored when it fails; stored files that do not parse read as empty, with one log line.
// The mail composer reports a file it cannot write through its own result (a failed mail result with its
// error) and a log line. Programming errors are assertions, as in the UI layer.
#pragma once

#include "platform/services/GameService.h"
#include "platform/services/MailComposeViewController.h"
#include "platform/services/MailMessage.h"
