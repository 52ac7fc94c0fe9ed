// Table items: the plain data of one table row each (texts, image and link addresses). A data source lists
// them and picks the cell that shows each one by the item's class; items have no behaviour beyond their
// fields and keyed archiving.
//
// Archiving: each class encodes its base's part first, then its own fields under their keys, and only the
// fields that are set; `userInfo` is never archived. The item classes, and the styled text an item holds,
// are registered for decoding from start-up on.
//
// Constructors answer a new item of the class they are named on (TTTableLink::itemWithText makes a link).
// Empty text means "not set". Main thread only.
#pragma once

#include <string>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Object.h"

class TTTableItem : public platform::Object, public platform::Coding {
public:
    TTTableItem();

    // Any object the caller keeps with the row; data sources find rows by it (by identity).
    platform::Object* userInfo() const { return userInfo_.get(); }
    void setUserInfo(platform::Object* userInfo) { userInfo_.reset(userInfo); }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

    // Registers every item class with the keyed archives (once; safe to call again).
    static void registerCodingClasses();

protected:
    // Encodes `text` under `key` when it is set.
    static void encodeText(platform::KeyedArchiver& coder, const std::string& text, const char* key);
    static std::string decodeText(platform::KeyedUnarchiver& coder, const char* key);
    // Encodes `object` under `key` only when it is set and can be archived (views and controls cannot), so
    // that the archive holds no nil entry for it.
    static void encodeArchivable(platform::KeyedArchiver& coder, const platform::Object* object,
                                 const char* key);

private:
    platform::Ref<platform::Object> userInfo_;
};

class TTTableLinkedItem : public TTTableItem {
public:
    // Opened when the row is selected.
    const std::string& URL() const { return URL_; }
    void setURL(const std::string& URL) { URL_ = URL; }
    // Opened from the row's accessory button; not archived.
    const std::string& accessoryURL() const { return accessoryURL_; }
    void setAccessoryURL(const std::string& URL) { accessoryURL_ = URL; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::string URL_, accessoryURL_;
};
