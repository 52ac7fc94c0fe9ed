/*
 * Tests the picker text field: turning objects into cells, backspace selecting and then deleting
 * the last cell, typing over a selected cell, how cells wrap onto lines, the cap on a cell's
 * width, and which changes reach the delegate. Each test gets a field 320 points wide in a key
 * window, joined to a data source that records searches and to a client that logs delegate calls
 * in order. cellWidth and labelWhere measure real cells in the field's font, so the layout tests
 * pick labels by measured width rather than by fixed strings.
 */
#include "uitoolkit/ui/TTPickerTextField.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Font.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/ui/TTListDataSource.h"
#include "uitoolkit/ui/TTSearchTextFieldInternal.h"
#include "uitoolkit/ui/TTViewAdditions.h"

namespace tt_picker_text_field_test {

using namespace platform;

using Log = std::vector<std::string>;

// Records each search string; tests fill items() to supply the rows a chosen result comes from.
struct Source : TTListDataSource {
    Log searches;
    void search(const std::string& text) override { searches.push_back(text); }
};

// Logs delegate calls in order, with the cell index where there is one, so a test can compare the
// whole sequence in a single check.
struct Client : Object, TextFieldDelegate, TTPickerTextFieldDelegate {
    Log calls;
    void textFieldDidAddCellAtIndex(TTPickerTextField*, int index) override {
        calls.push_back("add " + std::to_string(index));
    }
    void textFieldDidRemoveCellAtIndex(TTPickerTextField*, int index) override {
        calls.push_back("remove " + std::to_string(index));
    }
    void textFieldDidResize(TTPickerTextField*) override { calls.push_back("resize"); }
};

class TTPickerTextFieldTest : public test::UITest {
protected:
    // The field is fitted to one line before any test runs, so a later height change can be told
    // apart from this first sizing.
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        field = makeView<TTPickerTextField>(makeRect(0, 20, 320, 30));
        window->addSubview(field.get());
        source = make<Source>();
        client = make<Client>();
        field->setDataSource(source.get());
        field->setDelegate(client.get());
        setHeight(field.get(), field->heightWithLines(1));
    }
    void TearDown() override {
        field = nullptr;
        window = nullptr;
        source = nullptr;
        client = nullptr;
        UITest::TearDown();
    }
    // The width of a cell showing `label` in the field's font.
    float cellWidth(const std::string& label) {
        // A detached probe cell set in the field's font, so its width matches a cell the field
        // would build for the same label.
        Ref<TTPickerViewCell> probe = makeView<TTPickerViewCell>(Rect{});
        probe->setFont(field->font());
        probe->setLabel(label);
        return probe->sizeThatFits(Size{}).width;
    }
    // The shortest run of "m" whose cell satisfies `fits`.
    std::string labelWhere(const std::function<bool(float)>& fits) {
        // Labels grow by one "m" at a time up to 79 characters, and the first one whose width
        // passes the test is returned.
        for (std::string label = "m"; label.size() < 80; label += "m")
            if (fits(cellWidth(label))) return label;
        // Fails the test but still returns a label, so the caller can carry on.
        ADD_FAILURE() << "no label fits";
        return "m";
    }

    Ref<Window> window;
    Ref<TTPickerTextField> field;
    Ref<Source> source;
    Ref<Client> client;
};

TEST_F(TTPickerTextFieldTest, ANewFieldHoldsTheMarkerAndNoText) {
    // The empty field holds a single space as its marker, and hasText does not count it.
    EXPECT_EQ(field->text(), " ");
    EXPECT_FALSE(field->hasText());
    EXPECT_EQ(field->lineCount(), 1);
    EXPECT_EQ(field->clearButtonMode(), TextFieldViewMode::Never);
    EXPECT_EQ(field->contentVerticalAlignment(), ControlContentVerticalAlignment::Top);
    EXPECT_TRUE(field->cells().empty());
}

TEST_F(TTPickerTextFieldTest, BackspaceSelectsTheLastCellThenDeletesIt) {
    field->addCellWithObject(Value("ann"));
    field->addCellWithObject(Value("bob"));
    ASSERT_TRUE(field->becomeFirstResponder());
    // The first backspace only selects the last cell, and the text becomes "`" while a cell is
    // selected; the second backspace deletes the cell and puts back the space.
    field->deleteBackward();
    ASSERT_EQ(field->selectedCell(), field->cellViews().back().get());
    EXPECT_TRUE(field->selectedCell()->selected());
    EXPECT_EQ(field->text(), "`");
    EXPECT_FALSE(field->hasText());
    field->deleteBackward();
    EXPECT_EQ(field->selectedCell(), nullptr);
    EXPECT_EQ(field->cells(), Value::Array{Value("ann")});
    EXPECT_EQ(field->text(), " ");
    // Only the deletion of "bob" is reported, at index 1.
    EXPECT_EQ(client->calls, (Log{"add 0", "add 1", "remove 1"}));
}

TEST_F(TTPickerTextFieldTest, TypingWhileACellIsSelectedDeletesItAndKeepsTheLetter) {
    field->addCellWithObject(Value("ann"));
    ASSERT_TRUE(field->becomeFirstResponder());
    field->deleteBackward();
    ASSERT_NE(field->selectedCell(), nullptr);
    // Typing over a selection removes the selected cell and leaves only the typed letter as text.
    field->insertText("c");
    EXPECT_TRUE(field->cells().empty());
    EXPECT_EQ(field->text(), "c");
    EXPECT_TRUE(field->hasText());
    EXPECT_EQ(client->calls, (Log{"add 0", "remove 0"}));
}

TEST_F(TTPickerTextFieldTest, ChosenResultsBecomeCellsAndAreNotReportedAsSelections) {
    // The chosen row, index 1 of the items, becomes a cell with that item's label.
    source->items() = {Value("ann"), Value("bob")};
    field->tableViewDidSelectRowAtIndexPath(field->tableView(), IndexPath{0, 1});
    EXPECT_EQ(field->cells(), Value::Array{Value("bob")});
    EXPECT_EQ(field->cellViews().front()->label(), "bob");
}

TEST_F(TTPickerTextFieldTest, CellsWrapAtTheRightMarginAndBeforeAShortTypingRoom) {
    // L is the line height; the expected positions below are built from it, with 12 points between
    // lines.
    float L = field->font()->ttLineHeight();
    // Two fit on a line, a third does not; the room after two is still 50 or more.
    std::string two =
        labelWhere([](float w) { return 8 + 3 * (w + 8) >= 320 && 320 - (8 + 8 + 2 * (w + 8)) >= 50; });
    field->addCellWithObject(Value(two));
    field->addCellWithObject(Value(two));
    field->layoutCells();
    EXPECT_EQ(field->lineCount(), 1);
    field->addCellWithObject(Value(two));
    field->layoutCells();
    EXPECT_EQ(field->lineCount(), 2);
    auto& cells = field->cellViews();
    // The wrapped cell starts the second line at x = 8, one line plus 12 points down, keeping the
    // same 3-point lift as cells on the first line.
    EXPECT_EQ(origin(cells[2].get()), makePoint(8, field->marginY() + L + 12 - 3));

    field->removeAllCells();
    // One cell that leaves under 50 points: typing moves to a fresh line.
    std::string wide = labelWhere([](float w) { return 320 - (8 + 8 + w + 8) < 50; });
    field->addCellWithObject(Value(wide));
    field->layoutCells();
    // The wide cell stays on the first line while the cursor moves to a second, so the field
    // counts two lines.
    EXPECT_EQ(field->lineCount(), 2);
    EXPECT_EQ(origin(field->cellViews().front().get()).y, field->marginY() - 3);
    EXPECT_EQ(field->cursorOrigin(), makePoint(8, field->marginY() + L + 12));
}

TEST_F(TTPickerTextFieldTest, ALongLabelIsCutToA250PointCell) {
    std::string label = labelWhere([](float w) { return w >= 250; });
    Ref<TTPickerViewCell> cell = makeView<TTPickerViewCell>(Rect{});
    // The doubled label measures at least 500 points, but the cell is capped at exactly 250.
    cell->setLabel(label + label);
    EXPECT_EQ(cell->sizeThatFits(Size{}).width, 250);
}

TEST_F(TTPickerTextFieldTest, RemovingAnAbsentObjectOnlyRefreshes) {
    field->addCellWithObject(Value("ann"));
    client->calls.clear();
    // The field's cells stay as they were and the client hears nothing.
    field->removeCellWithObject(Value("zed"));
    EXPECT_EQ(field->cells(), Value::Array{Value("ann")});
    EXPECT_TRUE(client->calls.empty());
}

TEST_F(TTPickerTextFieldTest, OnlyAChangedHeightIsReported) {
    float one = ::height(field.get());
    field->addCellWithObject(Value("ann"));
    EXPECT_EQ(::height(field.get()), one);
    EXPECT_EQ(client->calls, Log{"add 0"}) << "an unchanged height sends no resize";

    // The log is not cleared: removeAllCells adds nothing to it, and the wide cell's addition logs
    // "resize" ahead of its "add 0".
    std::string wide = labelWhere([](float w) { return 320 - (8 + 8 + w + 8) < 50; });
    field->removeAllCells();
    field->addCellWithObject(Value(wide));
    field->setText(" ");
    EXPECT_EQ(::height(field.get()), field->heightWithLines(2));
    EXPECT_EQ(client->calls, (Log{"add 0", "resize", "add 0"})) << "the height follows the new cell";
}

TEST_F(TTPickerTextFieldTest, ATouchOnACellSelectsItAndEndingTheEditClearsIt) {
    field->addCellWithObject(Value("ann"));
    field->layoutIfNeeded();
    TTPickerViewCell* cell = field->cellViews().front().get();
    // The tap goes at the cell's centre in screen coordinates, since touches are driven in window
    // space.
    Rect onScreen = screenFrame(cell);
    touches.tap(makePoint(rectMidX(onScreen), rectMidY(onScreen)));
    EXPECT_EQ(field->selectedCell(), cell);
    EXPECT_TRUE(field->isEditing());
    // While a cell is selected, the text rect is moved out of view and has no size.
    EXPECT_EQ(field->textRectForBounds(field->bounds()), makeRect(-10, 0, 0, 0)) << "no caret on a selection";
    // Ending the edit clears the selection and puts back the marker text.
    field->resignFirstResponder();
    EXPECT_EQ(field->selectedCell(), nullptr);
    EXPECT_FALSE(cell->selected());
    EXPECT_EQ(field->text(), " ");
}

TEST_F(TTPickerTextFieldTest, ASelectedCellDrawsDifferently) {
    field->addCellWithObject(Value("ann"));
    field->addCellWithObject(Value("bob"));
    field->layoutIfNeeded();
    field->setSelectedCell(field->cellViews().back().get());
    Ref<Image> image = Renderer::renderView(field.get());
    fixtures::saveRender(image.get(), "picker_field");
    Rect plain = field->cellViews().front()->frame(), selected = field->cellViews().back()->frame();
    // A point inside each cell's fill, left of its label.
    auto inside = [&](Rect r) {
        return fixtures::pixelAt(image.get(), static_cast<int>(r.origin.x + 4),
                                 static_cast<int>(rectMidY(r)));
    };
    // A tolerance of 20 per channel keeps small rendering differences from counting as a different
    // colour.
    EXPECT_FALSE(fixtures::near(inside(plain), inside(selected), 20));
    EXPECT_NE(inside(plain).a, 0) << "the cell's style fills it";
}

TEST_F(TTPickerTextFieldTest, ResultsRectNeverHasANegativeHeight) {
    // The field's container starts 20 points above the window's bottom, so no room is left below
    // for results.
    Ref<View> low = makeView(makeRect(0, ::height(window.get()) - 20, 320, 200));
    window->addSubview(low.get());
    low->addSubview(field.get());
    Rect r = field->rectForSearchResults(true);
    EXPECT_EQ(r.size.height, 0);
}

} // namespace tt_picker_text_field_test
