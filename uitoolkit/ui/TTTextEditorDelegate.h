// What a text editor asks and tells its client, whichever of its two controls is being edited. Every
// operation is optional: a question answers true (go ahead) and a notice does nothing by default. The
// implementer derives from platform::Object; the editor holds it weakly.
#pragma once

#include <string>

#include "platform/foundation/Range.h"

class TTTextEditor;

class TTTextEditorDelegate {
public:
    virtual ~TTTextEditorDelegate() = default;
    virtual bool textEditorShouldBeginEditing(TTTextEditor*) { return true; }
    virtual bool textEditorShouldEndEditing(TTTextEditor*) { return true; }
    virtual void textEditorDidBeginEditing(TTTextEditor*) {}
    virtual void textEditorDidEndEditing(TTTextEditor*) {}
    // Before a key changes `range` of the text (UTF-16 units) into `text`; false refuses the change.
    virtual bool textEditorShouldChangeTextInRange(TTTextEditor*, platform::Range, const std::string&) {
        return true;
    }
    virtual void textEditorDidChange(TTTextEditor*) {}
    // Before the editor changes its own height by `height` points; false keeps the frame.
    virtual bool textEditorShouldResizeBy(TTTextEditor*, float) { return true; }
    // The return key was pressed; false: no line is inserted.
    virtual bool textEditorShouldReturn(TTTextEditor*) { return true; }
};
