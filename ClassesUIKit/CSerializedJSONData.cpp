/*
 * Holds JSON bytes taken by move; make builds an instance and fills it, and initWithData always
 * succeeds.
 */
#include "ClassesUIKit/CSerializedJSONData.h"

platform::Ref<CSerializedJSONData> CSerializedJSONData::make(platform::Bytes data) {
    platform::Ref<CSerializedJSONData> wrapper = platform::make<CSerializedJSONData>();
    wrapper->initWithData(std::move(data));
    return wrapper;
}

bool CSerializedJSONData::initWithData(platform::Bytes data) {
    data_ = std::move(data);
    return true;
}
