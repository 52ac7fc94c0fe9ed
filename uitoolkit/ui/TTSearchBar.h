// A styled bar holding a search field in a rounded box, with a search icon and an optional Cancel button.
// Inside a table with a section index it narrows itself to leave the index room, and moves the index away
// while the field is editing. Main thread only.
#pragma once

#include "uitoolkit/ui/TTSearchTextField.h"
#include "uitoolkit/ui/TTView.h"

class TTButton;
class TTStyle;

class TTSearchBar : public TTView {
public:
    // Out of line: the members' classes are only declared here.
    TTSearchBar();
    ~TTSearchBar() override;
    bool initWithFrame(platform::Rect frame) override;

    // ---- passed to the search field
    TTSearchTextField* searchField() const { return searchField_.get(); }
    void showSearchResults(bool show) { searchField_->showSearchResults(show); }
    void search() { searchField_->search(); }
    platform::ReturnKeyType returnKeyType() const { return searchField_->returnKeyType(); }
    void setReturnKeyType(platform::ReturnKeyType type) { searchField_->setReturnKeyType(type); }
    float rowHeight() const { return searchField_->rowHeight(); }
    void setRowHeight(float height) { searchField_->setRowHeight(height); }
    platform::Font* font() const { return searchField_->font(); }
    void setFont(platform::Font* font) { searchField_->setFont(font); }
    platform::Color* textColor() const { return searchField_->textColor(); }
    void setTextColor(platform::Color* color) { searchField_->setTextColor(color); }
    TTTableView* tableView() { return searchField_->tableView(); }
    const std::string& placeholder() const { return searchField_->placeholder(); }
    void setPlaceholder(std::string placeholder) { searchField_->setPlaceholder(std::move(placeholder)); }
    const std::string& text() const { return searchField_->text(); }
    void setText(std::string text) { searchField_->setText(std::move(text)); }
    bool searchesAutomatically() const { return searchField_->searchesAutomatically(); }
    void setSearchesAutomatically(bool searches) { searchField_->setSearchesAutomatically(searches); }
    bool showsDarkScreen() const { return searchField_->showsDarkScreen(); }
    void setShowsDarkScreen(bool shows) { searchField_->setShowsDarkScreen(shows); }
    bool showsDoneButton() const { return searchField_->showsDoneButton(); }
    void setShowsDoneButton(bool shows) { searchField_->setShowsDoneButton(shows); }
    bool editing() const { return searchField_->isEditing(); }
    TTTableViewDataSource* dataSource() const { return searchField_->dataSource(); }
    void setDataSource(TTTableViewDataSource* dataSource) { searchField_->setDataSource(dataSource); }
    platform::TextFieldDelegate* delegate() const { return searchField_->delegate(); }
    void setDelegate(platform::TextFieldDelegate* delegate) { searchField_->setDelegate(delegate); }
    bool becomeFirstResponder() override { return searchField_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return searchField_->resignFirstResponder(); }

    // ---- own
    TTView* boxView() const { return boxView_.get(); }
    platform::Color* tintColor() const { return tintColor_.get(); }
    void setTintColor(platform::Color* color) { tintColor_.reset(color); }
    TTStyle* textFieldStyle() const { return textFieldStyle_.get(); }
    void setTextFieldStyle(TTStyle* style);
    bool showsCancelButton() const { return cancelButton_ != nullptr; }
    void setShowsCancelButton(bool shows);
    TTButton* cancelButton() const { return cancelButton_.get(); }
    bool showsSearchIcon() const { return showsSearchIcon_; }
    void setShowsSearchIcon(bool shows);

    // The given width; never less than 44 high.
    platform::Size sizeThatFits(platform::Size size) const override;
    void layoutSubviews() override;
    // The section index's width in the enclosing table, else 0.
    float indexViewWidth();
    void showIndexView(bool show);
    // Scrolls the enclosing scroll view so the bar is at its top.
    void scrollToTop();

    // Editing-did-begin and editing-did-end targets.
    void textFieldDidBeginEditing(platform::Object* sender);
    void textFieldDidEndEditing(platform::Object* sender);

private:
    void cancelTapped(platform::Object* sender);

    platform::Ref<TTSearchTextField> searchField_;
    platform::Ref<TTView> boxView_;
    platform::Ref<TTButton> cancelButton_;
    platform::Ref<platform::Color> tintColor_;
    platform::Ref<TTStyle> textFieldStyle_;
    bool showsSearchIcon_ = false;
};
