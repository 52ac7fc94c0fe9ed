// What a viewer of a styled text implements. The implementer derives from platform::Object.
#pragma once

class TTStyledText;

class TTStyledTextDelegate {
public:
    virtual ~TTStyledTextDelegate() = default;
    // Images of the document arrived: it must be drawn again.
    virtual void styledTextNeedsDisplay(TTStyledText* text) = 0;
};
