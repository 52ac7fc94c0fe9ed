/*
 * Tests how message fields build their editing views and save and restore what was typed in them.
 * A subject field makes a picker text field and persists its text as a bare string. A recipient
 * field persists a dictionary that holds its archived cells under "cells" and its text under
 * "text". Cells that cannot be archived are left out when saving, and entries that do not
 * unarchive are skipped when restoring. Each test makes a view with createViewForController, edits
 * it, calls persistField, then calls restoreField on a second view made by the same field.
 */
#include "uitoolkit/ui/TTMessageField.h"

#include <gtest/gtest.h>

#include "platform/foundation/KeyedArchiver.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/ui/TTPickerTextField.h"

namespace tt_message_field_test {

using namespace platform;

// A cell object that cannot archive itself.
struct Plain : Object {};

class TTMessageFieldTest : public test::UITest {};

TEST_F(TTMessageFieldTest, TextFieldSavesAndRestoresItsViewText) {
    Ref<TTMessageSubjectField> field = make<TTMessageSubjectField>("Subject:", false);
    Ref<View> view = field->createViewForController(nullptr);
    auto* picker = dynamic_cast<TTPickerTextField*>(view.get());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->dataSource(), nullptr);
    picker->setText("Hello");
    // For a subject field the saved value is the text itself, not a dictionary.
    Value saved = field->persistField(view.get());
    EXPECT_EQ(saved, Value("Hello"));

    // A second view from the same field stands in for one rebuilt after the state was saved.
    Ref<View> other = field->createViewForController(nullptr);
    field->restoreField(other.get(), saved);
    EXPECT_EQ(dynamic_cast<TextField*>(other.get())->text(), "Hello");
    field->restoreField(other.get(), Value(3)); // wrong kind: left alone
    EXPECT_EQ(dynamic_cast<TextField*>(other.get())->text(), "Hello");
}

TEST_F(TTMessageFieldTest, RecipientFieldArchivesOnlyArchivableCells) {
    Ref<TTMessageRecipientField> field = make<TTMessageRecipientField>("To:", true);
    Ref<View> view = field->createViewForController(nullptr);
    auto* picker = dynamic_cast<TTPickerTextField*>(view.get());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->autocorrectionType(), TextAutocorrectionType::No);
    EXPECT_EQ(picker->autocapitalizationType(), TextAutocapitalizationType::None);
    picker->addCellWithObject(Value("ann@example.com"));
    // Plain cannot archive itself, so of these three cells only two reach the saved "cells" array.
    picker->addCellWithObject(Value(make<Plain>()));
    picker->addCellWithObject(Value("bob@example.com"));

    Value saved = field->persistField(view.get());
    // Index 1 holds the second archivable cell, so the skipped Plain cell leaves no gap in the
    // array.
    ASSERT_EQ(saved["cells"].size(), 2u);
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithData(saved["cells"].at(1).asData()),
              Value("bob@example.com"));
    // Nothing was typed, so the text the picker reports, and the field saves, is
    // TTPickerTextField::kEmpty.
    EXPECT_EQ(saved["text"], Value(TTPickerTextField::kEmpty));

    Ref<View> other = field->createViewForController(nullptr);
    auto* restored = static_cast<TTPickerTextField*>(other.get());
    // This cell does not appear in the result below, so restoring replaces the cells rather than
    // adding to them.
    restored->addCellWithObject(Value("old"));
    Value tampered = saved;
    // Four entries: valid archive, bytes that are no archive, a string that is not data, valid
    // archive; only the first and last come back.
    tampered.mutableDictionary()->set("cells", Value(Value::Array{saved["cells"].at(0), Value(Bytes{1, 2, 3}),
                                                                  Value("not data"), saved["cells"].at(1)}));
    field->restoreField(other.get(), tampered);
    EXPECT_EQ(restored->cells(), (Value::Array{Value("ann@example.com"), Value("bob@example.com")}));
}

TEST_F(TTMessageFieldTest, RecipientFieldOnAPlainTextFieldKeepsOnlyText) {
    Ref<TTMessageRecipientField> field = make<TTMessageRecipientField>("To:", true);
    // A plain TextField has no cells, so only its text can be saved.
    Ref<TextField> plain = makeView<TextField>(makeRect(0, 0, 100, 30));
    plain->setText("x");
    Value saved = field->persistField(plain.get());
    EXPECT_FALSE(saved.contains("cells"));
    EXPECT_EQ(saved["text"], Value("x"));
    plain->setText("");
    // The text was cleared first, so reading "x" afterwards shows that restoreField wrote it back.
    field->restoreField(plain.get(), saved);
    EXPECT_EQ(plain->text(), "x");
}

TEST_F(TTMessageFieldTest, BaseFieldMakesNoViewAndSavesNothing) {
    Ref<TTMessageField> field = make<TTMessageField>("Cc:", false);
    // The base field makes no view, persists null even for a null view, and describes itself by
    // its label.
    EXPECT_EQ(field->createViewForController(nullptr), nullptr);
    EXPECT_TRUE(field->persistField(nullptr).isNull());
    EXPECT_EQ(field->description(), "Cc:");
}

} // namespace tt_message_field_test
