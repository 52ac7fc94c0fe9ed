// The font library: the TrueType font registry (FontManager), fonts, attributed strings with their runs,
// string drawing and the text label.
//
// Error model: a font that cannot be made (no such file or name, an unreadable or malformed file, a size
// that is not positive) answers null with a log line; font files are untrusted and never reach an
// assertion. Index errors of attributed strings raise `platform::Exception` ("NSRangeException") with the
// system's reasons; ranges past the end in mutations and other misuse are assertions. Main thread.
#pragma once

#include "external/zfont/FontManager.h"
#include "external/zfont/ZAttributeRun.h"
#include "external/zfont/ZAttributedString.h"
#include "external/zfont/ZCodingClasses.h"
#include "external/zfont/ZFont.h"
#include "external/zfont/ZMutableAttributedString.h"
#include "external/zfont/ZNameTable.h"
#include "external/zfont/ZStringDrawing.h"
#include "external/zfont/ZTextLabel.h"
