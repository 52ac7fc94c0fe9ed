// A compose screen: header fields ("To:" with recipient cells, "Subject:") over a body editor, all in one
// scroll view, with Cancel and Send in the navigation bar. Send hands the filled-in fields to the delegate;
// the controller transmits nothing and does not dismiss itself after sending.
//
// Field indexes 0 .. n-1 address the field views, n the body. A field that makes no view has no index;
// sending, saving and restoring keep each view paired with the field that made it. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "uitoolkit/ui/TTActivityLabel.h"
#include "uitoolkit/ui/TTMessageControllerDelegate.h"
#include "uitoolkit/ui/TTMessageField.h"
#include "uitoolkit/ui/TTPickerTextField.h"
#include "uitoolkit/ui/TTTextEditor.h"
#include "uitoolkit/ui/TTTextEditorDelegate.h"
#include "uitoolkit/ui/TTViewController.h"

class TTTableViewDataSource;

class TTMessageController : public TTViewController,
                            public platform::TextFieldDelegate,
                            public TTPickerTextFieldDelegate,
                            public TTTextEditorDelegate,
                            public platform::AlertViewDelegate {
public:
    using Fields = std::vector<platform::Ref<TTMessageField>>;

    TTMessageController();
    ~TTMessageController() override;
    bool init();
    bool initWithNibName(std::string nibName, platform::Bundle* bundle);
    bool initWithRecipients(platform::Value::Array recipients);

    const Fields& fields() const { return fields_; }
    // Rebuilds the field views when they exist.
    void setFields(Fields fields);
    TTTableViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TTTableViewDataSource* dataSource);
    TTMessageControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TTMessageControllerDelegate* delegate) { delegate_ = delegate; }
    bool showsRecipientPicker() const { return showsRecipientPicker_; }
    void setShowsRecipientPicker(bool shows) { showsRecipientPicker_ = shows; }
    bool isModified() const { return isModified_; }
    const platform::Value::Array& initialRecipients() const { return initialRecipients_; }

    platform::ScrollView* scrollView() const { return scrollView_.get(); }
    TTTextEditor* textEditor() const { return textEditor_.get(); }
    TTActivityLabel* activityView() const { return activityView_.get(); }
    const std::vector<platform::Ref<platform::View>>& fieldViews() const { return fieldViews_; }
    // The number of field views (the body's index).
    int fieldViewCount() const { return static_cast<int>(fieldViews_.size()); }

    // The first subject field's view text; none without one (setting then does nothing).
    std::optional<std::string> subject() const;
    void setSubject(const std::string& subject);
    platform::View* subjectField() const;
    std::string body() const;
    void setBody(const std::string& body);

    // Only into a picker field, and only a recipient the data source gives a label.
    void addRecipient(const platform::Value& recipient, int fieldIndex);
    // Trimmed of white space; none for a view that is not a picker field.
    std::optional<std::string> textForFieldAtIndex(int fieldIndex) const;
    void setTextForFieldAtIndex(const std::string& text, int fieldIndex);
    platform::View* viewForFieldAtIndex(int fieldIndex) const;
    bool fieldHasValueAtIndex(int fieldIndex) const;
    // -1 when nothing has the focus.
    int fieldIndexOfFirstResponder() const;
    // Below n a field view, anything else (-1 included) the body.
    void setFieldIndexOfFirstResponder(int fieldIndex);

    // ---- actions
    void send(platform::Object* sender = nullptr);
    void cancel(platform::Object* sender = nullptr) { (void)sender, cancelConfirming(true); }
    void cancelConfirming(bool confirm);
    virtual void confirmCancellation();
    void showRecipientPicker(platform::Object* sender = nullptr);
    void showActivityView(bool show);
    virtual std::string titleForSending();
    void updateSendCommand();
    bool hasRequiredText() const;
    bool hasEnteredText() const;
    virtual bool messageShouldCancel();
    void setTitleToSubject();
    void createFieldViews();
    void layoutViews();

    // ---- hooks for subclasses
    virtual void messageWillShowRecipientPicker() {}
    virtual void messageWillSend(const Fields& fields) { (void)fields; }
    virtual void messageDidSend() {}

    // ---- saving
    bool persistView(platform::Value& state) override;
    void restoreView(const platform::Value& state) override;

    // ---- the platform's calls
    void loadView() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) override;
    void didRotateFromInterfaceOrientation(platform::InterfaceOrientation orientation) override;

    bool textFieldShouldReturn(platform::TextField* textField) override;
    bool textFieldShouldChangeCharactersInRange(platform::TextField* textField, platform::Range range,
                                                const std::string& replacement) override;
    void textFieldDidAddCellAtIndex(TTPickerTextField* textField, int index) override;
    void textFieldDidRemoveCellAtIndex(TTPickerTextField* textField, int index) override;
    void textFieldDidResize(TTPickerTextField* textField) override;
    void textEditorDidChange(TTTextEditor* editor) override;
    bool textEditorShouldResizeBy(TTTextEditor* editor, float height) override;
    void alertView(platform::AlertView* alertView, int buttonIndex) override;

private:
    Fields fields_;
    std::vector<platform::Ref<platform::View>> fieldViews_;
    std::vector<TTMessageField*> viewFields_; // the field of each view, in fields_
    platform::Ref<platform::ScrollView> scrollView_;
    platform::Ref<TTTextEditor> textEditor_;
    platform::Ref<TTActivityLabel> activityView_;
    platform::Value::Array initialRecipients_;
    bool showsRecipientPicker_ = false;
    bool isModified_ = false;
    platform::Ref<TTTableViewDataSource> dataSource_;
    platform::Weak<TTMessageControllerDelegate> delegate_;
    platform::Ref<platform::Timer> titleTimer_;
};
