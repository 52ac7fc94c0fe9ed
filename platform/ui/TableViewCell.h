// A row of a table: a content view that fills it (where callers put their own views), a text label (and
// a detail label in the styles that have one), an image view, an accessory at the right end, and a
// selection look. A cell made with a reuse identifier can be handed back by the table for another row.
//
// See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include <string>

#include "platform/ui/View.h"

namespace platform {

class ImageView;
class Label;

// The platform's numbers.
enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellAccessoryType {
    None = 0,
    DisclosureIndicator = 1,
    DetailDisclosureButton = 2,
    Checkmark = 3
};
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2 };

class TableViewCell : public View {
public:
    static constexpr float kDefaultHeight = 44; // points

    TableViewCell();
    ~TableViewCell() override;
    // A 320 x 44 cell; an empty identifier means the cell is not reused.
    virtual bool initWithStyle(TableViewCellStyle style, std::string reuseIdentifier);
    bool initWithFrame(Rect frame) override;

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    View* contentView() const { return contentView_.get(); }
    Label* textLabel() const { return textLabel_.get(); }
    // Null in the default style.
    Label* detailTextLabel() const { return detailTextLabel_.get(); }
    ImageView* imageView() const { return imageView_.get(); }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // The row shows its delete button (a swipe or the editing control put it there).
    bool showingDeleteConfirmation() const { return showingDeleteConfirmation_; }
    void setShowingDeleteConfirmation(bool showing) { showingDeleteConfirmation_ = showing; }

    // Called before the table hands the cell out again; ends selection and highlighting.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }

private:
    void updateLabels();

    TableViewCellStyle style_ = TableViewCellStyle::Default;
    std::string reuseIdentifier_;
    Ref<View> contentView_;
    Ref<Label> textLabel_, detailTextLabel_;
    Ref<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
    bool selected_ = false, highlighted_ = false, showingDeleteConfirmation_ = false;
};

} // namespace platform
