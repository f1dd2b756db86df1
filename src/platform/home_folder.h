#pragma once

#include <string>

namespace vx {

// The user's home folder: $HOME when it names an absolute path, else the home
// folder of the user's account entry. Empty when neither knows one.
std::string HomeFolder();

}  // namespace vx
