// The header fields of a message composer. Each describes one line ("To:", "Subject:"), makes the view
// that edits it and saves and restores that view's value. Main thread only.
#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {
class View;
}
class TTMessageController;

class TTMessageField : public platform::Object {
public:
    TTMessageField() = default;
    TTMessageField(std::string title, bool required) : title_(std::move(title)), required_(required) {}
    bool initWithTitle(std::string title, bool required);

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    bool required() const { return required_; }
    void setRequired(bool required) { required_ = required; }
    virtual std::string description() const { return title_; }

    // A new view editing the field, or null for none.
    virtual platform::Ref<platform::View> createViewForController(TTMessageController* controller);
    // The value to save for `view`; null for nothing.
    virtual platform::Value persistField(platform::View* view);
    virtual void restoreField(platform::View* view, const platform::Value& data);

private:
    std::string title_;
    bool required_ = false;
};

class TTMessageRecipientField : public TTMessageField {
public:
    using TTMessageField::TTMessageField;
    const platform::Value::Array& recipients() const { return recipients_; }
    void setRecipients(platform::Value::Array recipients) { recipients_ = std::move(recipients); }
    std::string description() const override;

    platform::Ref<platform::View> createViewForController(TTMessageController* controller) override;
    // {"cells": [archive data of each archivable cell object], "text": ...}; only "text" for other views.
    platform::Value persistField(platform::View* view) override;
    // Archived cells are untrusted: one that does not unarchive, or that the field refuses, is dropped.
    void restoreField(platform::View* view, const platform::Value& data) override;

private:
    platform::Value::Array recipients_;
};

class TTMessageTextField : public TTMessageField {
public:
    using TTMessageField::TTMessageField;
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    std::string description() const override { return title() + " " + text_; }

    platform::Ref<platform::View> createViewForController(TTMessageController* controller) override;
    platform::Value persistField(platform::View* view) override;
    void restoreField(platform::View* view, const platform::Value& data) override;

private:
    std::string text_;
};

// Its text is the message's subject.
class TTMessageSubjectField : public TTMessageTextField {
public:
    using TTMessageTextField::TTMessageTextField;
};
