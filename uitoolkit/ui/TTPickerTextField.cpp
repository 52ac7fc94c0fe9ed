/*
 * Turns objects picked from the search results into TTPickerViewCell subviews, kept in order in
 * cellViews_ and laid out in wrapped lines ahead of the typing position. When a data source is
 * set, each text change goes through setText, which runs updateHeight: it re-lays the cells with
 * layoutCells, resizes the field, tells the delegate and scrolls the enclosing ScrollView.
 * Backspace handling in shouldUpdate works with selectedCell_ and the two marker texts, kEmpty and
 * kSelected, which setText, hasText and textRectForBounds also read. All vertical metrics come
 * from the font's line height, a margin of floor(lineHeight / 1.75) and a 12-point gap between
 * lines.
 */
#include "uitoolkit/ui/TTPickerTextField.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Touch.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTTableViewDataSource.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using namespace platform;

bool TTPickerTextField::initWithFrame(Rect frame) {
    // The field starts on one line with the kEmpty marker as its text, so a backspace in a field
    // with no typing still has a character to delete and reaches shouldUpdate.
    if (!TTSearchTextField::initWithFrame(frame)) return false;
    lineCount_ = 1;
    cursorOrigin_ = {};
    TextField::setText(kEmpty);
    setContentVerticalAlignment(ControlContentVerticalAlignment::Top);
    setClearButtonMode(TextFieldViewMode::Never);
    setReturnKeyType(ReturnKeyType::Done);
    setEnablesReturnKeyAutomatically(false);
    // When editing ends, pickerDidEndEditing drops any selection, so the kSelected marker never
    // outlives editing.
    addTarget(this, SEL(TTPickerTextField, pickerDidEndEditing), ControlEventEditingDidEnd);
    return true;
}

Value::Array TTPickerTextField::cells() const {
    Value::Array objects;
    for (const auto& cell : cellViews_)
        objects.push_back(cell->object());
    return objects;
}

TTPickerTextFieldDelegate* TTPickerTextField::pickerDelegate() const {
    return dynamic_cast<TTPickerTextFieldDelegate*>(delegate());
}

std::string TTPickerTextField::labelForObject(const Value& object) {
    if (dataSource()) return dataSource()->tableViewLabelForObject(tableView(), object);
    if (object.isString()) return object.asString();
    return object.description();
}

void TTPickerTextField::addCellWithObject(const Value& object) {
    // The cell is made with an empty frame; layoutCells sizes it with sizeToFit and places it.
    Ref<TTPickerViewCell> cell = makeView<TTPickerViewCell>(Rect{});
    cell->setObject(object);
    cell->setLabel(labelForObject(object));
    cell->setFont(font());
    cellViews_.push_back(cell);
    addSubview(cell.get());
    // Ref<TTPickerTextField> keeps the field while the delegate hears of the cell.
    Ref<TTPickerTextField> keep(this);
    // Clears the typed query and puts back the marker; with a data source, setText also re-lays
    // the cells and grows the field for the new one.
    setText(kEmpty);
    if (auto* d = pickerDelegate())
        d->textFieldDidAddCellAtIndex(this, static_cast<int>(cellViews_.size()) - 1);
}

// Matches by Value equality and removes only the first match; with no match, only the height
// refresh below runs.
void TTPickerTextField::removeCellWithObject(const Value& object) {
    Ref<TTPickerTextField> keep(this);
    for (size_t i = 0; i < cellViews_.size(); ++i) {
        if (!(cellViews_[i]->object() == object)) continue;
        // The local Ref keeps the cell alive after it leaves the vector, until it is removed from
        // the view tree.
        Ref<TTPickerViewCell> cell = cellViews_[i];
        // The selection is cleared before the erase so selectedCell_ never points at a cell that
        // left cellViews_.
        if (selectedCell_ == cell.get()) selectedCell_ = nullptr;
        cellViews_.erase(cellViews_.begin() + static_cast<long>(i));
        cell->removeFromSuperview();
        // The delegate gets the index the cell had before removal.
        if (auto* d = pickerDelegate()) d->textFieldDidRemoveCellAtIndex(this, static_cast<int>(i));
        break;
    }
    // Setting the text again refreshes the height.
    setText(text());
}

// Unlike removeCellWithObject, this sends no delegate callbacks and leaves the height alone until
// the next setText.
void TTPickerTextField::removeAllCells() {
    for (auto& cell : cellViews_)
        cell->removeFromSuperview();
    cellViews_.clear();
    selectedCell_ = nullptr;
}

void TTPickerTextField::removeSelectedCell() {
    if (!selectedCell_) return;
    // The object is copied first, because the removal releases the cell that selectedCell_ points
    // at.
    Value object = selectedCell_->object();
    removeCellWithObject(object);
    selectedCell_ = nullptr;
    // With no cells left there is nothing a backspace could select, so the marker is dropped and
    // the text becomes truly empty.
    setText(cellViews_.empty() ? "" : kEmpty);
}

void TTPickerTextField::selectLastCell() {
    if (!cellViews_.empty()) setSelectedCell(cellViews_.back().get());
}

// Selecting puts in the kSelected marker, which textRectForBounds hides. Clearing with cells left
// puts back kEmpty; clearing with no cells leaves the text as it is.
void TTPickerTextField::setSelectedCell(TTPickerViewCell* cell) {
    if (selectedCell_) selectedCell_->setSelected(false);
    selectedCell_ = cell;
    if (cell) {
        cell->setSelected(true);
        setText(kSelected);
    } else if (!cellViews_.empty()) {
        setText(kEmpty);
    }
}

float TTPickerTextField::lineHeight() const {
    return font()->ttLineHeight();
}

float TTPickerTextField::marginY() const {
    // For example, a 21-point line height gives a 12-point margin.
    return std::floor(lineHeight() / 1.75f);
}

float TTPickerTextField::topOfLine(int line) const {
    if (line == 0) return 0;
    return line * lineHeight() + marginY() + (line - 1) * 12;
}

float TTPickerTextField::centerOfLine(int line) const {
    // Adds half of a line plus its gap: with L = 21 this is floor(33 / 2) = 16.
    return topOfLine(line) + std::floor((lineHeight() + 12) * 0.5f);
}

float TTPickerTextField::heightWithLines(int lines) const {
    // Zero or negative counts give just the two margins. With L = 21 and a margin of 12, one line
    // is 21 + 24 = 45 and two are 42 + 12 + 24 = 78.
    if (lines <= 0) return 2 * marginY();
    return lines * lineHeight() + 12 * (lines - 1) + 2 * marginY();
}

float TTPickerTextField::layoutCells() {
    float L = lineHeight();
    // Cells start 8 points in, or after the left view plus 12 points. A right view reserves 46
    // points on the right, otherwise 8.
    float left = leftView() ? ::width(leftView()) + 8 + 4 : 8;
    float right = rightView() ? 46 : 8;
    cursorOrigin_ = {left, marginY()};
    lineCount_ = 1;
    float W = ::width(this);
    // Until the field has a width, no cell is placed and the count stays at one line.
    if (W != 0) {
        for (auto& cell : cellViews_) {
            cell->sizeToFit();
            float cw = ::width(cell.get());
            // A cell that would reach the reserved right edge starts a new line, L + 12 lower. A
            // cell wider than a line is still placed, on a line of its own.
            if (cursorOrigin_.x + cw + right >= W) {
                cursorOrigin_.x = left;
                cursorOrigin_.y += L + 12;
                ++lineCount_;
            }
            // Set 3 points higher, which matches the cell's 3-point top padding, so the cell's
            // label lines up with the typed text.
            cell->setFrame(makeRect(cursorOrigin_.x, cursorOrigin_.y - 3, cw, ::height(cell.get())));
            cursorOrigin_.x += cw + 8;
        }
        // When fewer than 50 points are left for typing after the last cell, the cursor moves to a
        // fresh line.
        if (W - (right + cursorOrigin_.x) < 50) {
            cursorOrigin_.x = left;
            cursorOrigin_.y += L + 12;
            ++lineCount_;
        }
    }
    // With one line, L = 21 and a margin of 12, this gives 12 + 21 + 12 = 45, the same as
    // heightWithLines(1).
    return cursorOrigin_.y + L + marginY();
}

void TTPickerTextField::updateHeight() {
    float old = ::height(this);
    float wanted = layoutCells();
    // A zero height means the field has not been sized yet, so only the layout is done; an
    // unchanged height needs no resize or callback.
    if (old == 0 || old == wanted) return;
    // Held because the delegate's resize callback may drop the last outside reference to the
    // field.
    Ref<TTPickerTextField> keep(this);
    setHeight(this, wanted);
    setNeedsDisplay();
    if (auto* d = pickerDelegate()) d->textFieldDidResize(this);
    scrollToVisibleLine(true);
}

void TTPickerTextField::scrollTo(float y, bool animated) {
    // The nearest ScrollView at or above the superview is used; with none, nothing scrolls.
    if (ScrollView* scroll = ancestorOrSelfWithClass<ScrollView>(superview()))
        scroll->setContentOffset(makePoint(0, y), animated);
}

void TTPickerTextField::scrollToVisibleLine(bool animated) {
    if (isEditing()) scrollTo(::top(this), animated);
}

void TTPickerTextField::scrollToEditingLine(bool animated) {
    // Brings the line holding the cursor to the top of the scroll view while results show; with
    // one line, this is the field's top.
    scrollTo(::top(this) + (lineCount_ > 1 ? topOfLine(lineCount_ - 1) : 0), animated);
}

bool TTPickerTextField::shouldUpdate(bool emptied) {
    // A first backspace on a marker with cells and no selection selects the last cell and keeps
    // the marker. A second backspace, with a cell selected, deletes that cell.
    if (emptied) {
        if (!hasText() && !selectedCell_ && !cellViews_.empty()) {
            selectLastCell();
            return false;
        }
        if (selectedCell_) {
            removeSelectedCell();
            TTSearchTextField::shouldUpdate(true);
            return false;
        }
    } else if (!hasText() && selectedCell_) {
        removeSelectedCell();
        TTSearchTextField::shouldUpdate(false);
        return true;
    }
    return TTSearchTextField::shouldUpdate(emptied);
}

void TTPickerTextField::showSearchResults(bool show) {
    TTSearchTextField::showSearchResults(show);
    if (show)
        scrollToEditingLine(true);
    else
        scrollToVisibleLine(true);
}

bool TTPickerTextField::hasText() const {
    const std::string& t = text();
    // Both markers count as no text, so the search never runs on them.
    return !t.empty() && t != kEmpty && t != kSelected;
}

void TTPickerTextField::setText(std::string text) {
    // The layout runs before the base class stores the text, and only in the picker mode that a
    // data source turns on.
    if (dataSource()) updateHeight();
    TTSearchTextField::setText(std::move(text));
}

Rect TTPickerTextField::rectForSearchResults(bool withKeyboard) {
    View* host = superviewForSearchResults();
    float y = host ? ttScreenY(host) : 0;
    float h = heightWithLines(1);
    float kb = withKeyboard ? TTKeyboardHeight() : 0;
    float screenHeight = TTScreenBounds().size.height;
    // Starts 1 point above the field's bottom and ends at the keyboard, sized as if the field had
    // one line. For example, with a 480-point screen, the host at y 64, a 45-point line and a
    // 216-point keyboard, the height is 480 - 325 + 1 = 156. It never goes below 0.
    return makeRect(0, ::bottom(this) - 1, host ? ::width(host) : 0,
                    std::max(0.0f, screenHeight - (y + h + kb) + 1));
}

void TTPickerTextField::tableViewDidSelectRowAtIndexPath(TableView* tableView, IndexPath indexPath) {
    // The row is deselected without animation, and the row's object becomes a new cell.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (!dataSource()) return;
    addCellWithObject(dataSource()->tableViewObjectForRowAtIndexPath(tableView, indexPath));
}

void TTPickerTextField::touchesBegan(const TouchSet& touches, Event* event) {
    TTSearchTextField::touchesBegan(touches, event);
    if (!dataSource()) return;
    Touch* touch = touches.anyObject();
    if (!touch) return;
    View* hit = touch->view();
    // A tap on the field itself, outside any cell, clears the selection.
    if (hit == this) {
        setSelectedCell(nullptr);
        return;
    }
    // Walks up from the touched view, stopping at this field, so a touch on a cell's label still
    // selects the cell.
    for (View* v = hit; v && v != this; v = v->superview()) {
        if (auto* cell = dynamic_cast<TTPickerViewCell*>(v)) {
            setSelectedCell(cell);
            becomeFirstResponder();
            return;
        }
    }
}

Size TTPickerTextField::sizeThatFits(Size size) const {
    // Layout is forced first, so lineCount_ reflects the current cells and width. The width asked
    // for is returned unchanged.
    const_cast<TTPickerTextField*>(this)->layoutIfNeeded();
    return {size.width, heightWithLines(lineCount_)};
}

void TTPickerTextField::layoutSubviews() {
    if (dataSource()) {
        layoutCells();
    } else {
        // Without a data source there are no cells: the text starts 8 points in, plus the left
        // view and 4 points.
        cursorOrigin_ = {8, marginY()};
        if (leftView()) cursorOrigin_.x += ::width(leftView()) + 4;
    }
    TTSearchTextField::layoutSubviews();
}

Rect TTPickerTextField::textRectForBounds(Rect bounds) const {
    // While a cell is selected, the kSelected marker is drawn in a zero-size rect off the left
    // edge, so it never shows.
    if (dataSource() && text() == kSelected) return makeRect(-10, 0, 0, 0);
    Rect r = bounds;
    r.origin.x += cursorOrigin_.x;
    r.origin.y += cursorOrigin_.y;
    // The text runs from the cursor to 8 points short of the right edge, or 38 points further in
    // when a right view is present.
    r.size.width = bounds.size.width - (cursorOrigin_.x + 8 + (rightView() ? 38 : 0));
    return r;
}

Rect TTPickerTextField::rightViewRectForBounds(Rect bounds) const {
    if (!rightView()) return bounds;
    return makeRect(bounds.size.width - 38, bounds.size.height - 38, 38, 38);
}

Rect TTPickerTextField::leftViewRectForBounds(Rect bounds) const {
    if (!leftView()) return bounds;
    // The left view sits 8 points in and one margin down, level with the first line.
    return makeRect(bounds.origin.x + 8, marginY(), ::width(leftView()), ::height(leftView()));
}

void TTPickerTextField::pickerDidEndEditing(Object* sender) {
    (void)sender;
    if (selectedCell_) setSelectedCell(nullptr);
}
