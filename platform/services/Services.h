// The services module: our own stand-ins for the platform's services (the mail composer), keeping what
// they produce as files in the sandbox.
//
// Error model: nothing here throws for a failure outside the program: a file that cannot be written is
// reported through the service's own result (a failed mail result with its error) and a log line.
// Programming errors are assertions, as in the UI layer.
#pragma once

#include "platform/services/MailComposeViewController.h"
#include "platform/services/MailMessage.h"
