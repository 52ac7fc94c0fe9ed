// What a keyboard shown for a text control should look like and do, kept once for the text field and the
// text view. Only two traits change what the controls themselves do: secure entry (a field draws dots
// for its characters) and `enablesReturnKeyAutomatically` (the return key does nothing while the text is
// empty). The rest are kept for whoever shows a keyboard.
//
// Main thread only, like the controls that hold it.
#pragma once

namespace platform {

// The platform's numbers.
enum class KeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
};
enum class ReturnKeyType {
    Default = 0,
    Go = 1,
    Join = 3,
    Next = 4,
    Route = 5,
    Search = 6,
    Send = 7,
    Done = 9
};
enum class TextAutocorrectionType { Default = 0, No = 1, Yes = 2 };
enum class TextAutocapitalizationType { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };
enum class KeyboardAppearance { Default = 0, Alert = 1 };

struct TextInputTraits {
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    TextAutocorrectionType autocorrectionType = TextAutocorrectionType::Default;
    TextAutocapitalizationType autocapitalizationType = TextAutocapitalizationType::Sentences;
    KeyboardAppearance keyboardAppearance = KeyboardAppearance::Default;
    bool enablesReturnKeyAutomatically = false;
    bool secureTextEntry = false;
    friend bool operator==(const TextInputTraits&, const TextInputTraits&) = default;
};

// The traits' accessors, one set for every text control; the controls derive from it.
class TextInputTraitsHolder {
public:
    const TextInputTraits& textInputTraits() const { return traits_; }
    void setTextInputTraits(const TextInputTraits& traits) {
        bool secure = traits_.secureTextEntry;
        traits_ = traits;
        if (secure != traits_.secureTextEntry) secureTextEntryChanged();
    }

    KeyboardType keyboardType() const { return traits_.keyboardType; }
    void setKeyboardType(KeyboardType type) { traits_.keyboardType = type; }
    ReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { traits_.returnKeyType = type; }
    TextAutocorrectionType autocorrectionType() const { return traits_.autocorrectionType; }
    void setAutocorrectionType(TextAutocorrectionType type) { traits_.autocorrectionType = type; }
    TextAutocapitalizationType autocapitalizationType() const { return traits_.autocapitalizationType; }
    void setAutocapitalizationType(TextAutocapitalizationType type) { traits_.autocapitalizationType = type; }
    KeyboardAppearance keyboardAppearance() const { return traits_.keyboardAppearance; }
    void setKeyboardAppearance(KeyboardAppearance appearance) { traits_.keyboardAppearance = appearance; }
    bool enablesReturnKeyAutomatically() const { return traits_.enablesReturnKeyAutomatically; }
    void setEnablesReturnKeyAutomatically(bool enables) { traits_.enablesReturnKeyAutomatically = enables; }
    bool secureTextEntry() const { return traits_.secureTextEntry; }
    void setSecureTextEntry(bool secure) {
        if (secure == traits_.secureTextEntry) return;
        traits_.secureTextEntry = secure;
        secureTextEntryChanged();
    }

protected:
    TextInputTraitsHolder() = default;
    virtual ~TextInputTraitsHolder() = default;
    // Whether the return key is live for a text that is empty or not.
    bool returnKeyEnabled(bool textIsEmpty) const {
        return !(traits_.enablesReturnKeyAutomatically && textIsEmpty);
    }
    // A control that draws its text differently when secure redraws here.
    virtual void secureTextEntryChanged() {}

private:
    TextInputTraits traits_;
};

} // namespace platform
