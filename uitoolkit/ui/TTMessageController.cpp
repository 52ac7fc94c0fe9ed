/*
 * Drives a message compose screen. On load, each field descriptor becomes one view plus a
 * one-point separator, stacked above a body text editor inside a scroll view. viewFields_ runs
 * parallel to fieldViews_, pairing each view with the descriptor that made it, and most
 * index-based accessors treat index fieldViewCount() as the body. Subject edits refresh the title
 * through a zero-delay timer, and recipient and body changes re-evaluate whether Send is enabled.
 * send() copies each view's content back into its descriptor, then hands the fields plus a
 * trailing body field to the delegate.
 */
#include "uitoolkit/ui/TTMessageController.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/network/TTStringAdditions.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTTableViewDataSource.h"
#include "uitoolkit/ui/TTViewAdditions.h"
#include "uitoolkit/ui/TTViewControllerAdditions.h"

using namespace platform;

namespace {

// Null when the global sheet is not a TTDefaultStyleSheet; callers then keep default colours and
// fonts.
TTDefaultStyleSheet* sheet() {
    return dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
}

// Strips the listed whitespace from both ends; empty or all-whitespace text becomes empty, e.g. "
// hi\n" gives "hi".
std::string trimmed(const std::string& text) {
    const char* space = " \t\n\r\f\v";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Non-text-field views get a reference to a static empty string, so the result stays valid after
// the call.
const std::string& fieldText(View* view) {
    static const std::string none;
    if (auto* field = dynamic_cast<TextField*>(view)) return field->text();
    return none;
}

} // namespace

TTMessageController::TTMessageController() = default;

TTMessageController::~TTMessageController() {
    // Stops a pending title refresh and detaches this controller as delegate of the field views
    // and editor, so no view still names it once it is gone.
    if (titleTimer_) titleTimer_->invalidate();
    for (auto& view : fieldViews_)
        if (auto* field = dynamic_cast<TTSearchTextField*>(view.get())) field->setDelegate(nullptr);
    if (textEditor_) textEditor_->setDelegate(nullptr);
}

bool TTMessageController::init() {
    return initWithNibName("", nullptr);
}

bool TTMessageController::initWithNibName(std::string nibName, Bundle* bundle) {
    ViewController::initWithNibName(std::move(nibName), bundle);
    // The defaults are a To recipient field and a Subject field; Send starts disabled until
    // updateSendCommand finds the required text.
    fields_ = {make<TTMessageRecipientField>(TTLocalizedString("To:", ""), true),
               make<TTMessageSubjectField>(TTLocalizedString("Subject:", ""), false)};
    NavigationItem* item = navigationItem();
    item->setTitle(TTLocalizedString("New Message", ""));
    item->setLeftBarButtonItem(BarButtonItem::itemWithTitle(TTLocalizedString("Cancel", ""),
                                                            BarButtonItemStyle::Bordered, this,
                                                            SEL(TTMessageController, cancel))
                                   .get());
    Ref<BarButtonItem> sendItem = BarButtonItem::itemWithTitle(
        TTLocalizedString("Send", ""), BarButtonItemStyle::Done, this, SEL(TTMessageController, send));
    sendItem->setEnabled(false);
    item->setRightBarButtonItem(sendItem.get());
    return true;
}

bool TTMessageController::initWithRecipients(Value::Array recipients) {
    // The recipients are only stored here; viewWillAppear adds them to field view 0 once the
    // pickers exist.
    init();
    initialRecipients_ = std::move(recipients);
    return true;
}

void TTMessageController::setFields(Fields fields) {
    fields_ = std::move(fields);
    // Views are rebuilt only if they already exist; otherwise loadView builds them from the new
    // fields later.
    if (!fieldViews_.empty() || scrollView_) {
        createFieldViews();
        layoutViews();
    }
}

void TTMessageController::setDataSource(TTTableViewDataSource* dataSource) {
    dataSource_.reset(dataSource);
    // Pushes the source into pickers that already exist.
    for (auto& view : fieldViews_)
        if (auto* picker = dynamic_cast<TTPickerTextField*>(view.get())) picker->setDataSource(dataSource);
}

// ---- fields

View* TTMessageController::subjectField() const {
    // Finds the subject by the descriptor's type in viewFields_, relying on both vectors having
    // the same length and order.
    for (size_t i = 0; i < fieldViews_.size(); ++i)
        if (dynamic_cast<TTMessageSubjectField*>(viewFields_[i])) return fieldViews_[i].get();
    return nullptr;
}

std::optional<std::string> TTMessageController::subject() const {
    // nullopt when there is no subject field; a subject view that is not a text field gives an
    // empty string.
    if (View* view = subjectField()) return fieldText(view);
    return std::nullopt;
}

void TTMessageController::setSubject(const std::string& subject) {
    if (auto* field = dynamic_cast<TTSearchTextField*>(subjectField())) field->setText(subject);
}

std::string TTMessageController::body() const {
    return textEditor_ ? textEditor_->text() : std::string();
}

void TTMessageController::setBody(const std::string& body) {
    // Loads the view first so the editor exists before its text is set.
    if (!isViewLoaded()) view();
    textEditor_->setText(body);
}

View* TTMessageController::viewForFieldAtIndex(int fieldIndex) const {
    // Only 0 through fieldViewCount() - 1 give a view; negatives and the body index give null.
    if (fieldIndex >= 0 && fieldIndex < fieldViewCount())
        return fieldViews_[static_cast<size_t>(fieldIndex)].get();
    return nullptr;
}

void TTMessageController::addRecipient(const Value& recipient, int fieldIndex) {
    auto* picker = dynamic_cast<TTPickerTextField*>(viewForFieldAtIndex(fieldIndex));
    // Nothing is added without a picker or a data source. A recipient that the data source gives
    // no label for is also dropped silently.
    if (!picker || !dataSource_) return;
    if (dataSource_->tableViewLabelForObject(picker->tableView(), recipient).empty()) return;
    picker->addCellWithObject(recipient);
}

std::optional<std::string> TTMessageController::textForFieldAtIndex(int fieldIndex) const {
    // Index fieldViewCount() is the body; e.g. with To and Subject views, index 2 reads the body
    // text.
    if (fieldIndex == fieldViewCount()) return trimmed(body());
    if (auto* picker = dynamic_cast<TTPickerTextField*>(viewForFieldAtIndex(fieldIndex)))
        return trimmed(picker->text());
    return std::nullopt;
}

void TTMessageController::setTextForFieldAtIndex(const std::string& text, int fieldIndex) {
    if (fieldIndex == fieldViewCount())
        setBody(text);
    else if (auto* picker = dynamic_cast<TTPickerTextField*>(viewForFieldAtIndex(fieldIndex)))
        picker->setText(text);
}

bool TTMessageController::fieldHasValueAtIndex(int fieldIndex) const {
    // The body counts when it is non-empty, untrimmed. A field counts when its text has
    // non-whitespace. A recipient picker also counts when it holds at least one cell, even with
    // nothing typed.
    if (fieldIndex == fieldViewCount()) return !body().empty();
    View* view = viewForFieldAtIndex(fieldIndex);
    if (!view) return false;
    if (!isEmptyOrWhitespace(fieldText(view))) return true;
    auto* picker = dynamic_cast<TTPickerTextField*>(view);
    return dynamic_cast<TTMessageRecipientField*>(viewFields_[static_cast<size_t>(fieldIndex)]) && picker &&
           !picker->cellViews().empty();
}

int TTMessageController::fieldIndexOfFirstResponder() const {
    for (size_t i = 0; i < fieldViews_.size(); ++i)
        if (fieldViews_[i]->isFirstResponder()) return static_cast<int>(i);
    // The editor counts as first responder through its active text field.
    if (textEditor_ && textEditor_->activeTextField()->isFirstResponder()) return fieldViewCount();
    return -1;
}

void TTMessageController::setFieldIndexOfFirstResponder(int fieldIndex) {
    // The unsigned cast sends negatives to the else branch, so -1 and fieldViewCount() both focus
    // the body editor.
    if (static_cast<unsigned>(fieldIndex) < static_cast<unsigned>(fieldViewCount()))
        fieldViews_[static_cast<size_t>(fieldIndex)]->becomeFirstResponder();
    else if (textEditor_)
        textEditor_->becomeFirstResponder();
}

// ---- Send

bool TTMessageController::hasRequiredText() const {
    // Every required field must be filled: a recipient field needs a cell, and a text field needs
    // non-whitespace text. Required fields of other types pass. The body must also be non-empty,
    // and whitespace counts.
    for (size_t i = 0; i < fieldViews_.size(); ++i) {
        TTMessageField* field = viewFields_[i];
        if (!field->required()) continue;
        View* view = fieldViews_[i].get();
        if (dynamic_cast<TTMessageRecipientField*>(field)) {
            auto* picker = dynamic_cast<TTPickerTextField*>(view);
            if (!picker || picker->cellViews().empty()) return false;
        } else if (dynamic_cast<TTMessageTextField*>(field)) {
            if (isEmptyOrWhitespace(fieldText(view))) return false;
        }
    }
    return !body().empty();
}

bool TTMessageController::hasEnteredText() const {
    // The looser test: true as soon as any required field holds content, otherwise true only for a
    // non-empty body. Optional fields are ignored.
    for (size_t i = 0; i < fieldViews_.size(); ++i) {
        TTMessageField* field = viewFields_[i];
        if (!field->required()) continue;
        View* view = fieldViews_[i].get();
        if (dynamic_cast<TTMessageRecipientField*>(field)) {
            auto* picker = dynamic_cast<TTPickerTextField*>(view);
            if (picker && !picker->cellViews().empty()) return true;
        } else if (dynamic_cast<TTMessageTextField*>(field)) {
            if (!isEmptyOrWhitespace(fieldText(view))) return true;
        }
    }
    return !body().empty();
}

void TTMessageController::updateSendCommand() {
    // Does nothing when no right bar item is set.
    if (BarButtonItem* sendItem = navigationItem()->rightBarButtonItem())
        sendItem->setEnabled(hasRequiredText());
}

void TTMessageController::send(Object*) {
    // Keeps the controller alive through the whole send, even if the delegate releases it.
    Ref<TTMessageController> keep(this);
    Fields fields;
    for (size_t i = 0; i < fieldViews_.size(); ++i) {
        TTMessageField* field = viewFields_[i];
        View* view = fieldViews_[i].get();
        // Writes each view's current content back into the descriptor that made it, so the
        // delegate sees up-to-date fields.
        if (auto* recipients = dynamic_cast<TTMessageRecipientField*>(field)) {
            auto* picker = dynamic_cast<TTPickerTextField*>(view);
            recipients->setRecipients(picker ? picker->cells() : Value::Array{});
        } else if (auto* text = dynamic_cast<TTMessageTextField*>(field)) {
            text->setText(fieldText(view));
        }
    }
    // The list is copied but the descriptors are shared; the body travels as an extra untitled
    // text field, so fields_ keeps its length.
    fields = fields_;
    fields.push_back(make<TTMessageTextField>("", false));
    static_cast<TTMessageTextField*>(fields.back().get())->setText(body());

    // Shows the overlay and disables Send before the delegate runs; only showActivityView(false)
    // re-enables Send.
    showActivityView(true);
    messageWillSend(fields);
    if (Ref<TTMessageControllerDelegate> delegate = delegate_.lock())
        delegate->composeControllerDidSendFields(this, fields);
    messageDidSend();
}

std::string TTMessageController::titleForSending() {
    return TTLocalizedString("Sending...", "");
}

void TTMessageController::showActivityView(bool show) {
    BarButtonItem* sendItem = navigationItem()->rightBarButtonItem();
    if (show) {
        // A second show is ignored, so only one overlay exists.
        if (activityView_) return;
        if (sendItem) sendItem->setEnabled(false);
        activityView_ = makeView<TTActivityLabel>(Rect{});
        // The overlay spans the root view's width and the scroll view's height.
        activityView_->initWithFrame(makeRect(0, 0, ::width(view()), ::height(scrollView_.get())),
                                     TTActivityLabelStyleWhiteBox, titleForSending());
        activityView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
        view()->addSubview(activityView_.get());
    } else {
        if (sendItem) sendItem->setEnabled(true);
        if (activityView_) activityView_->removeFromSuperview();
        activityView_ = nullptr;
    }
}

// ---- cancelling

bool TTMessageController::messageShouldCancel() {
    // No confirmation is needed when nothing required is entered, or when neither subject nor body
    // was typed in. Recipients alone never set isModified_.
    return !hasEnteredText() || !isModified_;
}

void TTMessageController::cancelConfirming(bool confirm) {
    // An unconfirmed cancel shows an alert instead; the alert's answer comes back here with
    // confirm false.
    if (confirm && !messageShouldCancel()) {
        confirmCancellation();
        return;
    }
    // Keeps the controller alive while the delegate and the dismissal may release it.
    Ref<TTMessageController> keep(this);
    if (Ref<TTMessageControllerDelegate> delegate = delegate_.lock())
        delegate->composeControllerWillCancel(this);
    dismissModalViewController(this);
}

void TTMessageController::confirmCancellation() {
    Ref<AlertView> alert = make<AlertView>();
    alert->initWithTitle(TTLocalizedString("Cancel", ""),
                         TTLocalizedString("Are you sure you want to cancel?", ""), this,
                         TTLocalizedString("Yes", ""), {TTLocalizedString("No", "")});
    alert->show();
}

void TTMessageController::alertView(AlertView*, int buttonIndex) {
    // Index 0 is the Yes button; any other answer leaves the message open.
    if (buttonIndex == 0) cancelConfirming(false);
}

void TTMessageController::showRecipientPicker(Object*) {
    messageWillShowRecipientPicker();
    if (Ref<TTMessageControllerDelegate> delegate = delegate_.lock())
        delegate->composeControllerShowRecipientPicker(this);
}

void TTMessageController::setTitleToSubject() {
    // Without a subject field the title becomes empty.
    navigationItem()->setTitle(subject().value_or(""));
    updateSendCommand();
}

// ---- views

void TTMessageController::loadView() {
    // The editor must exist before createFieldViews, which appends it after the fields.
    TTDefaultStyleSheet* style = sheet();
    Ref<Color> background = style ? style->backgroundColor() : Color::whiteColor();
    Ref<View> root = makeView<View>(Screen::mainScreen()->applicationFrame());
    root->setBackgroundColor(background.get());
    root->setAutoresizesSubviews(true);
    setView(root.get());

    scrollView_ = makeView<ScrollView>(TTKeyboardNavigationFrame());
    scrollView_->setBackgroundColor(background.get());
    scrollView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    root->addSubview(scrollView_.get());

    // Starts with zero height; sizeToFit with the six-line minimum sets its first height.
    textEditor_ = makeView<TTTextEditor>(makeRect(0, 0, ::width(scrollView_.get()), 0));
    textEditor_->setDelegate(this);
    textEditor_->setBackgroundColor(background.get());
    if (style) textEditor_->setFont(style->messageFont().get());
    textEditor_->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    textEditor_->setAutoresizesToText(true);
    textEditor_->setShowsExtraLine(true);
    textEditor_->setMinNumberOfLines(6);
    textEditor_->sizeToFit();

    createFieldViews();
    layoutViews();
}

void TTMessageController::viewDidUnload() {
    TTViewController::viewDidUnload();
    // Drops all view references and detaches delegates, so the next load rebuilds the views from
    // fields_.
    for (auto& view : fieldViews_)
        if (auto* field = dynamic_cast<TTSearchTextField*>(view.get())) field->setDelegate(nullptr);
    fieldViews_.clear();
    viewFields_.clear();
    if (textEditor_) textEditor_->setDelegate(nullptr);
    textEditor_ = nullptr;
    scrollView_ = nullptr;
    activityView_ = nullptr;
}

void TTMessageController::createFieldViews() {
    // Detaches and removes the old field views, then every remaining scroll subview. That also
    // takes out the separators and the editor; the editor is added back last.
    for (auto& view : fieldViews_) {
        if (auto* field = dynamic_cast<TTSearchTextField*>(view.get())) field->setDelegate(nullptr);
        view->removeFromSuperview();
    }
    // The separators go with their views.
    for (Ref<View> subview : std::vector<Ref<View>>(scrollView_->subviews()))
        subview->removeFromSuperview();
    fieldViews_.clear();
    viewFields_.clear();

    TTDefaultStyleSheet* style = sheet();
    for (auto& field : fields_) {
        // A descriptor may make no view. It then gets no entry in fieldViews_ or viewFields_, so
        // view indices can differ from indices in fields_.
        Ref<View> view = field->createViewForController(this);
        if (!view) continue;
        // Search fields and plain text fields both get this controller as delegate; other views
        // get none.
        if (auto* searchField = dynamic_cast<TTSearchTextField*>(view.get()))
            searchField->setDelegate(this);
        else if (auto* textField = dynamic_cast<TextField*>(view.get()))
            textField->setDelegate(this);
        auto* textField = dynamic_cast<TextField*>(view.get());
        if (style) view->setBackgroundColor(style->backgroundColor().get());
        if (textField) {
            if (style) textField->setFont(style->messageFont().get());
            textField->setReturnKeyType(ReturnKeyType::Next);
        }
        view->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
        view->sizeToFit();
        if (textField) {
            Ref<Label> label = makeView<Label>(Rect{});
            label->setText(field->title());
            if (style) {
                label->setFont(style->messageFont().get());
                label->setTextColor(style->messageFieldTextColor().get());
            }
            label->sizeToFit();
            Rect frame = label->frame();
            // Adds four points between the title label and the typed text.
            frame.size.width += 4;
            label->setFrame(frame);
            textField->setLeftView(label.get());
            textField->setLeftViewMode(TextFieldViewMode::Always);
        }
        scrollView_->addSubview(view.get());
        fieldViews_.push_back(view);
        viewFields_.push_back(field.get());

        // Zero width at first; layoutViews gives it the full width.
        Ref<View> separator = makeView<View>(makeRect(0, 0, 0, 1));
        if (style) separator->setBackgroundColor(style->messageFieldSeparatorColor().get());
        separator->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
        scrollView_->addSubview(separator.get());
    }
    scrollView_->addSubview(textEditor_.get());
}

void TTMessageController::layoutViews() {
    if (!scrollView_) return;
    // Stacks every scroll subview top to bottom at full width, in subview order. E.g. field 44,
    // separator 1, field 44, separator 1 puts the editor at y 90, and the content height is 90
    // plus the editor's height.
    float y = 0;
    float width = ::width(view());
    for (const Ref<View>& subview : scrollView_->subviews()) {
        subview->setFrame(makeRect(0, y, width, ::height(subview.get())));
        y += ::height(subview.get());
    }
    scrollView_->setContentSize(Size{::width(scrollView_.get()), y});
}

void TTMessageController::viewWillAppear(bool animated) {
    TTViewController::viewWillAppear(animated);
    if (!initialRecipients_.empty()) {
        // Moved out first, so the recipients are added only once even if the view appears again.
        Value::Array recipients = std::move(initialRecipients_);
        initialRecipients_.clear();
        for (const Value& recipient : recipients)
            addRecipient(recipient, 0);
    }
    // Without saved state, focus goes to the first field without a value, with the body tried
    // last. When every field has a value, focus stays on field 0.
    if (frozenState().isNull()) {
        int focus = 0;
        for (int i = 0; i <= fieldViewCount(); ++i) {
            if (!fieldHasValueAtIndex(i)) {
                focus = i;
                break;
            }
        }
        setFieldIndexOfFirstResponder(focus);
    }
    updateSendCommand();
}

bool TTMessageController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    return TTIsSupportedOrientation(orientation);
}

void TTMessageController::didRotateFromInterfaceOrientation(InterfaceOrientation fromOrientation) {
    TTViewController::didRotateFromInterfaceOrientation(fromOrientation);
    if (!scrollView_) return;
    // Fits the scroll view to the view height minus the keyboard, then re-stacks the subviews.
    Rect frame = scrollView_->frame();
    frame.size.height = ::height(view()) - TTKeyboardHeight();
    scrollView_->setFrame(frame);
    layoutViews();
}

// ---- typing

bool TTMessageController::textFieldShouldReturn(TextField* textField) {
    // Return moves focus to the next field; from the last field view it moves to the body.
    for (size_t i = 0; i < fieldViews_.size(); ++i) {
        if (fieldViews_[i].get() != textField) continue;
        setFieldIndexOfFirstResponder(static_cast<int>(i) + 1);
        break;
    }
    return false;
}

bool TTMessageController::textFieldShouldChangeCharactersInRange(TextField* textField, Range,
                                                                 const std::string&) {
    // Only subject edits mark the message modified and schedule a title refresh. The zero-delay
    // timer fires on a later run loop pass, so the title can pick up the new text. Restarting it
    // turns a burst of typing into one refresh.
    if (textField && textField == subjectField()) {
        isModified_ = true;
        if (titleTimer_) titleTimer_->invalidate();
        Weak<TTMessageController> self(this);
        // The weak capture makes a timer that outlives the controller do nothing.
        titleTimer_ = RunLoop::main().scheduleTimer(0, false, [self](Timer*) {
            if (Ref<TTMessageController> controller = self.lock()) {
                controller->titleTimer_ = nullptr;
                controller->setTitleToSubject();
            }
        });
    }
    return true;
}

void TTMessageController::textFieldDidAddCellAtIndex(TTPickerTextField*, int) {
    updateSendCommand();
}

void TTMessageController::textFieldDidRemoveCellAtIndex(TTPickerTextField*, int) {
    updateSendCommand();
}

void TTMessageController::textFieldDidResize(TTPickerTextField*) {
    layoutViews();
}

void TTMessageController::textEditorDidChange(TTTextEditor*) {
    // Any body change re-evaluates Send and marks the message modified.
    updateSendCommand();
    isModified_ = true;
}

bool TTMessageController::textEditorShouldResizeBy(TTTextEditor* editor, float height) {
    // Resizes the editor here, re-stacks the subviews and scrolls so the cursor stays visible.
    Rect frame = editor->frame();
    frame.size.height += height;
    editor->setFrame(frame);
    layoutViews();
    editor->scrollContainerToCursor(scrollView_.get());
    return false;
}

// ---- saving

bool TTMessageController::persistView(Value& state) {
    // One entry per field view, an empty string where a field saves nothing, so positions line up
    // on restore.
    Value fields = Value::array();
    for (size_t i = 0; i < fieldViews_.size(); ++i) {
        Value value = viewFields_[i]->persistField(fieldViews_[i].get());
        fields.append(value.isNull() ? Value("") : std::move(value));
    }
    state.set("fields", std::move(fields));
    if (textEditor_) state.set("body", Value(body()));
    state.set("scrollOffsetY",
              Value(scrollView_ ? static_cast<double>(scrollView_->contentOffset().y) : 0.0));
    state.set("firstResponder", Value(fieldIndexOfFirstResponder()));
    state.set("__important__", Value(true));
    return TTViewController::persistView(state);
}

void TTMessageController::restoreView(const Value& state) {
    // Loads the view so the field views exist. Stored initial recipients are discarded so they are
    // not added on top of the restored fields.
    view();
    initialRecipients_.clear();
    const Value::Array& fields = state["fields"].asArray();
    // Only as many entries as there are views; each view keeps the field that made it.
    for (size_t i = 0; i < fields.size() && i < fieldViews_.size(); ++i) {
        if (fields[i].isNull()) continue;
        viewFields_[i]->restoreField(fieldViews_[i].get(), fields[i]);
    }
    if (state["body"].isString()) setBody(state["body"].asString());
    // An offset that is not a finite number reads as a missing one; any offset stays within the content.
    float y = state["scrollOffsetY"].floatValue();
    if (!std::isfinite(y)) y = 0;
    // E.g. a saved 500 with a maximum offset of 320 restores 320.
    y = std::clamp(y, scrollView_->minimumContentOffset().y, scrollView_->maximumContentOffset().y);
    scrollView_->setContentOffset(Point{0, y});
    // A missing index reads as -1, which focuses the body editor.
    setFieldIndexOfFirstResponder(state["firstResponder"].intValue(-1));
}
