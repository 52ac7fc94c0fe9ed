// A request's form fields: text or image values under keys, kept in the order first set. Values of any
// other kind do not compile.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ui/Image.h"

class TTURLRequestParameters {
public:
    using Value = std::variant<std::string, platform::Ref<platform::Image>>;
    using Entry = std::pair<std::string, Value>;

    // Replacing a value keeps the key's place.
    void setObject(std::string value, const std::string& key) { set(key, Value(std::move(value))); }
    void setObject(const char* value, const std::string& key) { set(key, Value(std::string(value))); }
    void setObject(platform::Image* image, const std::string& key);
    void setObject(const platform::Ref<platform::Image>& image, const std::string& key) {
        setObject(image.get(), key);
    }
    template <class T> void setObject(const T&, const std::string&) = delete;

    void removeObjectForKey(const std::string& key);
    void removeAllObjects() { entries_.clear(); }
    // Null when absent.
    const Value* objectForKey(const std::string& key) const;
    std::size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    void set(const std::string& key, Value value);
    std::vector<Entry> entries_;
};
