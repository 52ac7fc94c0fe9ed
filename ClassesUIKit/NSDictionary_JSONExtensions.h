// The dictionary convenience of the JSON reader.
#pragma once

#include <optional>

#include "platform/foundation/Value.h"
#include "platform/net/Error.h"

// `deserialize` of a new reader: the result is whatever value the text holds (not only a dictionary).
std::optional<platform::Value> dictionaryWithJSONData(const platform::Bytes* data,
                                                      platform::Ref<platform::Error>* error);
