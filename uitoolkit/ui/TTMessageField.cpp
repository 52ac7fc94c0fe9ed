/*
 * Gives each kind of message header field its editing view and saves and restores that view's
 * value. The base field makes no view and saves a null Value. Recipient fields make a picker view
 * that uses the controller's data source, plus an add button calling showRecipientPicker when the
 * controller asks for one. They save each archivable cell as archive data along with the typed
 * text, and restore only cells that unarchive and that the data source labels. Text fields save
 * and restore the view's plain text.
 */
#include "uitoolkit/ui/TTMessageField.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "uitoolkit/ui/TTMessageController.h"
#include "uitoolkit/ui/TTPickerTextField.h"
#include "uitoolkit/ui/TTTableViewDataSource.h"

using namespace platform;

namespace {

// Returns empty for any view that is not a TextField, null included, since dynamic_cast of a null
// pointer yields null.
std::string viewText(View* view) {
    if (auto* field = dynamic_cast<TextField*>(view)) return field->text();
    return "";
}

// The search field is checked before TextField, so a view of both kinds gets the search field's
// setText. Views of neither kind are left as they are.
void setViewText(View* view, const std::string& text) {
    if (auto* picker = dynamic_cast<TTSearchTextField*>(view))
        picker->setText(text);
    else if (auto* field = dynamic_cast<TextField*>(view))
        field->setText(text);
}

} // namespace

bool TTMessageField::initWithTitle(std::string title, bool required) {
    title_ = std::move(title);
    required_ = required;
    return true;
}

// No view, so the controller gives this field no index.
Ref<View> TTMessageField::createViewForController(TTMessageController*) {
    return nullptr;
}

Value TTMessageField::persistField(View*) {
    return Value();
}

void TTMessageField::restoreField(View*, const Value&) {}

// ---- recipients

std::string TTMessageRecipientField::description() const {
    return title() + " " + Value(recipients_).description();
}

// The controller may be null; the view then has no data source and no add button.
Ref<View> TTMessageRecipientField::createViewForController(TTMessageController* controller) {
    Ref<TTPickerTextField> view = makeView<TTPickerTextField>(Rect{});
    if (controller) view->setDataSource(controller->dataSource());
    view->setAutocorrectionType(TextAutocorrectionType::No);
    view->setAutocapitalizationType(TextAutocapitalizationType::None);
    view->setRightViewMode(TextFieldViewMode::Always);
    if (controller && controller->showsRecipientPicker()) {
        Ref<Button> add = Button::buttonWithType(ButtonType::ContactAdd);
        add->addTarget(controller, SEL(TTMessageController, showRecipientPicker), ControlEventTouchUpInside);
        view->setRightView(add.get());
    }
    return view;
}

Value TTMessageRecipientField::persistField(View* view) {
    Value state = Value::dictionary();
    // Cells are saved only for a picker view. For any other view the dictionary holds just "text".
    if (auto* picker = dynamic_cast<TTPickerTextField*>(view)) {
        Value cells = Value::array();
        for (const Value& object : picker->cells()) {
            // Objects that cannot archive themselves are left out rather than saved as nil.
            if (object.isObject() && !dynamic_cast<Coding*>(object.object().get())) continue;
            cells.append(Value(KeyedArchiver::archivedDataWithRootObject(object)));
        }
        state.set("cells", std::move(cells));
    }
    // A null view saves empty text, so "text" is always a string.
    state.set("text", view ? Value(viewText(view)) : Value(""));
    return state;
}

void TTMessageRecipientField::restoreField(View* view, const Value& data) {
    if (auto* picker = dynamic_cast<TTPickerTextField*>(view)) {
        // Existing cells are cleared first, so restoring twice adds nothing twice.
        picker->removeAllCells();
        for (const Value& archive : data["cells"].asArray()) {
            if (!archive.isData()) continue;
            Value object = KeyedUnarchiver::unarchiveObjectWithData(archive.asData());
            if (object.isNull()) continue;
            // With a data source, an object it gives no label is dropped, which is the same rule
            // addRecipient keeps. Without a data source, every unarchived object is kept.
            if (picker->dataSource() && picker->labelForObject(object).empty()) continue;
            picker->addCellWithObject(object);
        }
    }
    // Text is restored after the cells, and skipped when missing or not a string.
    if (data["text"].isString()) setViewText(view, data["text"].asString());
}

// ---- text

Ref<View> TTMessageTextField::createViewForController(TTMessageController*) {
    return makeView<TTPickerTextField>(Rect{});
}

Value TTMessageTextField::persistField(View* view) {
    // A null view gives a null Value, meaning nothing to save.
    return view ? Value(viewText(view)) : Value();
}

void TTMessageTextField::restoreField(View* view, const Value& data) {
    if (data.isString()) setViewText(view, data.asString());
}
