// Bytes that are already JSON, written unchanged by the JSON writer (put into a Value as an object).
#pragma once

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

class CSerializedJSONData : public platform::Object {
public:
    static platform::Ref<CSerializedJSONData> make(platform::Bytes data);
    bool initWithData(platform::Bytes data);
    const platform::Bytes& data() const { return data_; }

private:
    platform::Bytes data_;
};
