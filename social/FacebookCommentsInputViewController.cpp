/*
 * Sends the comment to the set post through the screen's stream client, and passes the stream's
 * answer on to the delegate if it still exists.
 */
#include "social/FacebookCommentsInputViewController.h"

void FacebookCommentsInputViewController::send(FacebookStream* stream, const std::string& text) {
    stream->addComment(postId_, text);
}

void FacebookCommentsInputViewController::addCommentResults(const platform::Value& result) {
    if (platform::Ref<FacebookCommentsInputDelegate> delegate = delegate_.lock())
        delegate->FacebookCommentsInputSuceess(result);
}
