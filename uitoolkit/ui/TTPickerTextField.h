// A search field that turns chosen results into cells laid out in lines ahead of the typing position,
// growing a line at a time. A backspace in an empty field selects the last cell, a second deletes it.
// Two one-character markers keep a backspace possible: " " while cells show and none is selected, "`"
// while one is selected; both count as no text. Main thread only.
#pragma once

#include <vector>

#include "uitoolkit/ui/TTPickerViewCell.h"
#include "uitoolkit/ui/TTSearchTextField.h"

class TTPickerTextField;

// Optional callbacks of the client delegate (found with dynamic_cast).
class TTPickerTextFieldDelegate {
public:
    virtual ~TTPickerTextFieldDelegate() = default;
    virtual void textFieldDidAddCellAtIndex(TTPickerTextField* textField, int index) {
        (void)textField;
        (void)index;
    }
    virtual void textFieldDidRemoveCellAtIndex(TTPickerTextField* textField, int index) {
        (void)textField;
        (void)index;
    }
    virtual void textFieldDidResize(TTPickerTextField* textField) { (void)textField; }
};

class TTPickerTextField : public TTSearchTextField {
public:
    static constexpr const char* kEmpty = " ";
    static constexpr const char* kSelected = "`";

    bool initWithFrame(platform::Rect frame) override;

    const std::vector<platform::Ref<TTPickerViewCell>>& cellViews() const { return cellViews_; }
    TTPickerViewCell* selectedCell() const { return selectedCell_; }
    int lineCount() const { return lineCount_; }
    platform::Point cursorOrigin() const { return cursorOrigin_; }
    // The cells' objects in order.
    platform::Value::Array cells() const;

    void addCellWithObject(const platform::Value& object);
    void removeCellWithObject(const platform::Value& object);
    void removeAllCells();
    void removeSelectedCell();
    void selectLastCell();
    void setSelectedCell(TTPickerViewCell* cell);
    std::string labelForObject(const platform::Value& object);

    // Lays the cells out and answers the height they want.
    float layoutCells();
    void updateHeight();
    float marginY() const;
    float topOfLine(int line) const;
    float centerOfLine(int line) const;
    float heightWithLines(int lines) const;
    void scrollToVisibleLine(bool animated);
    void scrollToEditingLine(bool animated);

    // ---- the search field's
    bool shouldUpdate(bool emptied) override;
    void showSearchResults(bool show) override;
    bool hasText() const override;
    void setText(std::string text) override;
    platform::Rect rectForSearchResults(bool withKeyboard) override;
    void tableViewDidSelectRowAtIndexPath(platform::TableView* tableView,
                                          platform::IndexPath indexPath) override;

    // ---- the platform field's
    void touchesBegan(const platform::TouchSet& touches, platform::Event* event) override;
    platform::Size sizeThatFits(platform::Size size) const override;
    void layoutSubviews() override;
    platform::Rect textRectForBounds(platform::Rect bounds) const override;
    platform::Rect leftViewRectForBounds(platform::Rect bounds) const override;
    // A 38-point square in the bottom right corner, by the last line.
    platform::Rect rightViewRectForBounds(platform::Rect bounds) const override;

    void pickerDidEndEditing(platform::Object* sender);

private:
    float lineHeight() const;
    TTPickerTextFieldDelegate* pickerDelegate() const;
    void scrollTo(float y, bool animated);

    std::vector<platform::Ref<TTPickerViewCell>> cellViews_;
    TTPickerViewCell* selectedCell_ = nullptr; // one of cellViews_
    int lineCount_ = 1;
    platform::Point cursorOrigin_{};
};
