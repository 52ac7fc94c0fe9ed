// A style sheet makes style chains by name and control state, and caches what it made. Each sheet has a
// table from style name ("badge", "toolbarButton:") to one of its virtual members, filled by the
// constructors of its class and its subclasses: a subclass that overrides a member is found through the
// table entry its base class made. A memory warning empties every sheet's cache; styles already handed
// out stay with their holders and the next lookup builds fresh ones.
//
// One sheet is global. Until one is set, `globalStyleSheet` makes one with the default maker (see
// `setDefaultStyleSheetMaker`), or a TTDefaultStyleSheet while none is installed.
//
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/foundation/NotificationCenter.h"
#include "uitoolkit/style/TTStyle.h"

class TTStyleSheet : public platform::Object {
public:
    // Listens for the application's memory warnings.
    TTStyleSheet();
    ~TTStyleSheet() override;

    // The global sheet, made on first use.
    static TTStyleSheet* globalStyleSheet();
    // Replaces the global sheet (null: the next `globalStyleSheet` makes a new default one).
    static void setGlobalStyleSheet(TTStyleSheet* sheet);
    // What makes the default global sheet; null restores the TTDefaultStyleSheet. Process-wide: tests that
    // set it restore it.
    static void setDefaultStyleSheetMaker(std::function<platform::Ref<TTStyleSheet>()> maker);

    // `styleWithSelector(name, 0)`.
    platform::Ref<TTStyle> styleWithSelector(std::string_view name);
    // The cached style of the name and state (key: the name for state 0, else the name followed by the
    // state in decimal), or the one the sheet's member of that name makes, which is then cached. Null,
    // and nothing cached, when the sheet has no such member or the member answers null. The sheet shares
    // the style with every caller.
    platform::Ref<TTStyle> styleWithSelector(std::string_view name, unsigned state);

    void didReceiveMemoryWarning(platform::Notification* notification);
    // Forgets every cached style.
    void freeMemory();

    // The cache, by key.
    const std::map<std::string, platform::Ref<TTStyle>, std::less<>>& styles() const { return styles_; }

protected:
    // Enters a member of the sheet's class S under `name`. The member gets the control state; members
    // whose names take no argument come in the second form.
    template <class S>
    void addStyleOperation(std::string name, platform::Ref<TTStyle> (S::*member)(unsigned)) {
        operations_[std::move(name)] = [member](TTStyleSheet* sheet, unsigned state) {
            return (static_cast<S*>(sheet)->*member)(state);
        };
    }
    template <class S> void addStyleOperation(std::string name, platform::Ref<TTStyle> (S::*member)()) {
        operations_[std::move(name)] = [member](TTStyleSheet* sheet, unsigned) {
            return (static_cast<S*>(sheet)->*member)();
        };
    }

private:
    using Operation = std::function<platform::Ref<TTStyle>(TTStyleSheet*, unsigned)>;
    std::map<std::string, Operation, std::less<>> operations_;
    std::map<std::string, platform::Ref<TTStyle>, std::less<>> styles_;
};
