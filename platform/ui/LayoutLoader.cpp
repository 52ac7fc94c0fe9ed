/*
 * Builds a view tree from a property-list layout in the main bundle. loadLayout reads the file,
 * makes a root view sized to the screen or to the layout's "size", and passes each view dictionary
 * to a Builder. The Builder validates the dictionary and makes the view by class name, trying
 * built-in kinds first and then the registered factories. It applies the common attributes, adds
 * the view to its parent and recurses into subviews. Outlets and actions are collected while
 * building and reach the owner only once every view succeeded; any refusal is logged with the
 * layout name and reason, and loadLayout returns null.
 */
#include "platform/ui/LayoutLoader.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

namespace platform {

namespace {

// This is a registry of view factories keyed by class name, with lookups and registrations
// serialised by the mutex.
struct LayoutClasses {
    std::mutex lock;
    std::map<std::string, LayoutViewFactory> factories;
};

LayoutClasses& layoutClasses() {
    // Never destroyed: registrations may come from static initialisers of other units.
    static LayoutClasses* classes = new LayoutClasses;
    return *classes;
}

LayoutViewFactory registeredFactory(const std::string& className) {
    LayoutClasses& classes = layoutClasses();
    std::lock_guard<std::mutex> hold(classes.lock);
    auto it = classes.factories.find(className);
    // An unknown name gives an empty factory, which tests false.
    return it == classes.factories.end() ? LayoutViewFactory() : it->second;
}

// This is the highest contentMode accepted; valid values run from 0 up to it.
constexpr int kLastContentMode = static_cast<int>(ViewContentMode::BottomRight);

// Outlets and action targets wait here, held strongly, until the whole layout is accepted.
struct Wiring {
    std::vector<std::pair<std::string, Ref<View>>> outlets;
    std::vector<std::pair<Control::Action, Ref<Control>>> actions;
};

class Builder {
public:
    // layout_ keeps a reference to the name, so the builder must not outlive the caller's string.
    Builder(const std::string& layout, LayoutOwner* owner) : layout_(layout), owner_(owner) {}

    // It always returns false, so a caller can write return refuse(...).
    bool refuse(const std::string& why) {
        log("layout \"%s\" refused: %s", layout_.c_str(), why.c_str());
        return false;
    }

    // "#rrggbb"; null when absent; false when malformed.
    bool colour(const Value& text, Ref<Color>& out) {
        // An absent colour is accepted and leaves out unchanged.
        if (text.isNull()) return true;
        const std::string hex = text.stringValue();
        unsigned rgb = 0;
        // The text must be exactly 7 characters, starting with '#'. For example, "#ff8000" gives
        // red 1, green 128/255 (about 0.502) and blue 0.
        if (hex.size() != 7 || hex[0] != '#' || std::sscanf(hex.c_str() + 1, "%6x", &rgb) != 1) return false;
        out = Color::colorWithRed(float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255,
                                  float(rgb & 255) / 255, 1);
        return true;
    }

    Ref<Image> image(const Value& name) {
        // A non-string name or a missing resource gives no image.
        if (!name.isString()) return nullptr;
        std::string path = Bundle::main()->pathForResource(name.asString(), "");
        return path.empty() ? nullptr : Image::imageWithContentsOfFile(path);
    }

    bool build(const Value& description, View* parent) {
        if (!description.isDictionary()) return refuse("a view is not a dictionary");
        const std::string kind = description["class"].stringValue();
        const Value& frameText = description["frame"];
        if (!frameText.isString()) return refuse("a " + kind + " has no frame");
        Rect frame = rectFromString(frameText.asString());
        Ref<Color> background, textColor;
        // Both colours are checked before any view is made, so a bad colour refuses without adding
        // anything.
        if (!colour(description["background"], background) || !colour(description["textColor"], textColor))
            return refuse("a colour is not \"#rrggbb\"");
        const Value& contentMode = description["contentMode"];
        // A non-integer, -1, or a value past kLastContentMode is refused.
        if (!contentMode.isNull() && (!contentMode.isInteger() || contentMode.integerValue() < 0 ||
                                      contentMode.integerValue() > kLastContentMode))
            return refuse("a contentMode is not an integer from 0 to " + std::to_string(kLastContentMode));
        // A missing or non-positive fontSize leaves each view with its own default font.
        const float fontSize = float(description["fontSize"].doubleValue(0));
        Ref<Font> font = fontSize > 0 ? Font::systemFontOfSize(fontSize) : nullptr;
        Ref<View> view;
        if (kind == "View") {
            view = makeView<View>(frame);
        } else if (kind == "ImageView") {
            auto imageView = makeView<ImageView>(frame);
            if (Ref<Image> picture = image(description["image"])) imageView->setImage(picture.get());
            view = imageView;
        } else if (kind == "Label") {
            auto label = makeView<Label>(frame);
            label->setText(description["text"].stringValue());
            if (textColor) label->setTextColor(textColor.get());
            if (font) label->setFont(font.get());
            // Labels built from a layout are always centred.
            label->setTextAlignment(TextAlignmentCenter);
            view = label;
        } else if (kind == "Button") {
            // Buttons come from their own factory, not makeView, so the frame is set afterwards.
            Ref<Button> button = Button::buttonWithType(ButtonType::Custom);
            button->setFrame(frame);
            if (description["text"].isString()) button->setTitle(description["text"].asString(), 0);
            if (textColor) button->setTitleColor(textColor.get(), 0);
            if (font && button->titleLabel()) button->titleLabel()->setFont(font.get());
            if (Ref<Image> picture = image(description["image"])) button->setImage(picture.get(), 0);
            const Value& action = description["action"];
            if (action.isString()) {
                // An action name the owner does not know refuses the whole layout.
                Control::Action selector = owner_->actionNamed(action.asString());
                if (!selector) return refuse("unknown action \"" + action.asString() + "\"");
                wiring_.actions.push_back({selector, button});
            }
            view = button;
        } else if (kind == "TextView") {
            auto textView = makeView<TextView>(frame);
            textView->setText(description["text"].stringValue());
            // Text views from a layout are read-only.
            textView->setEditable(false);
            if (textColor) textView->setTextColor(textColor.get());
            if (font) textView->setFont(font.get());
            view = textView;
        } else if (kind == "TableView") {
            view = makeView<TableView>(frame);
        } else if (LayoutViewFactory factory = registeredFactory(kind)) {
            view = factory();
            if (!view) return refuse("no " + kind + " could be made");
            // A factory takes no frame, so the frame is set here.
            view->setFrame(frame);
        } else {
            return refuse("unknown class \"" + kind + "\"");
        }
        if (!contentMode.isNull()) view->setContentMode(static_cast<ViewContentMode>(contentMode.intValue()));
        view->setHidden(description["hidden"].boolValue());
        if (background) view->setBackgroundColor(background.get());
        const Value& outlet = description["outlet"];
        if (outlet.isString()) {
            // The owner only checks the outlet here; the assignment waits until loading succeeds.
            if (!owner_->acceptsOutlet(outlet.asString(), view.get()))
                return refuse("unknown outlet \"" + outlet.asString() + "\"");
            wiring_.outlets.push_back({outlet.asString(), view});
        }
        // The view joins its parent before its children are built; on failure the whole tree goes
        // with the root.
        parent->addSubview(view.get());
        const Value& subviews = description["subviews"];
        if (subviews.isNull()) return true;
        if (!subviews.isArray()) return refuse("subviews are not an array");
        // Building is depth-first, and the first failing child stops the rest.
        for (const Value& child : subviews.asArray())
            if (!build(child, view.get())) return false;
        return true;
    }

    // This is public so loadLayout can read the collected wiring after building.
    Wiring wiring_;

private:
    const std::string& layout_;
    LayoutOwner* owner_;
};

} // namespace

void registerLayoutClass(const std::string& className, LayoutViewFactory factory) {
    LayoutClasses& classes = layoutClasses();
    std::lock_guard<std::mutex> hold(classes.lock);
    // A null factory unregisters the name, and a non-null one replaces any earlier registration.
    if (factory) {
        classes.factories[className] = std::move(factory);
    } else {
        classes.factories.erase(className);
    }
}

Ref<View> loadLayout(const std::string& name, LayoutOwner* owner) {
    Builder builder(name, owner);
    // The file is looked up as the name with type "plist" in the main bundle.
    std::string path = Bundle::main()->pathForResource(name, "plist");
    if (path.empty()) {
        builder.refuse("no such file");
        return nullptr;
    }
    Value layout = readPropertyListFile(path);
    // The top level must be a dictionary holding a "views" array.
    if (!layout.isDictionary() || !layout["views"].isArray()) {
        builder.refuse("not a dictionary with an array of views");
        return nullptr;
    }
    Rect bounds = Screen::mainScreen()->bounds();
    // The size string is wrapped into a rect at the origin: "{320, 480}" becomes "{{0, 0}, {320,
    // 480}}".
    if (layout["size"].isString()) bounds = rectFromString("{{0, 0}, " + layout["size"].asString() + "}");
    Ref<View> root = makeView<View>(bounds);
    // The first refused view aborts loading, and the views built so far are dropped with the root.
    for (const Value& description : layout["views"].asArray())
        if (!builder.build(description, root.get())) return nullptr;
    // Only a layout accepted whole reaches its owner.
    for (auto& [outlet, view] : builder.wiring_.outlets)
        owner->setOutlet(outlet, view.get());
    for (auto& [action, control] : builder.wiring_.actions)
        control->addTarget(owner->actionTarget(), action, ControlEventTouchUpInside);
    return root;
}

} // namespace platform
