// What a text bar's client hears. The notices are optional (empty by default); the question is an
// interface of its own, asked only of a delegate that implements it.
#pragma once

#include <string>

class TTTextBarController;

// Implementers derive from platform::Object too (the controller holds its delegate weakly).
class TTTextBarDelegate {
public:
    virtual ~TTTextBarDelegate() = default;
    virtual void textBarDidBeginEditing(TTTextBarController* controller) { (void)controller; }
    virtual void textBarDidEndEditing(TTTextBarController* controller) { (void)controller; }
    virtual void textBarDidCancel(TTTextBarController* controller) { (void)controller; }

    // Post was pressed: true accepts the post (the text is cleared), false keeps the text. Without it the
    // controller's own willPostText decides.
    class WillPostText {
    public:
        virtual ~WillPostText() = default;
        virtual bool textBarWillPostText(TTTextBarController* controller, const std::string& text) = 0;
    };
};
