// The foundation module: the root object and its references, selectors, exceptions and assertions,
// logging, strings and their encodings, values and property lists, keyed archives, user defaults, the
// notification centre, the run loop and timers, threads, the clock, the bundle, the sandbox and files.
//
// Error model: a programming error (a broken precondition, a wrong selector target, a shared instance
// asked for while it is being made) is an assertion that is always on and throws `AssertionFailure` with
// its unit, line and exact message; a named error of the system is an `Exception` (name, reason). Nothing
// read from files or other processes reaches an assertion: a reader answers null, nullopt, false or an
// empty value, with one log line naming what it refused, and never a partial result. Getters of values and
// defaults never fail (a missing key or another kind answers the fallback). Files are written atomically.
// Every log line goes through `log`, where tests capture it.
#pragma once

#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatting.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Range.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Scanner.h"
#include "platform/foundation/Selector.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/StringEncodings.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Thread.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/XMLParser.h"
