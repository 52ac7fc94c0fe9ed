// Everything the generator makes, written into one bundle folder.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Writes every generated resource into `folder` (made when missing). False, with log lines, when anything
// failed (a missing font among them). `manifest`, when given, receives the manifest lines in order.
bool writeBundle(const std::string& folder, std::vector<std::string>* manifest = nullptr);

} // namespace assetgen
