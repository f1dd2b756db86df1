#pragma once

#include <string>

namespace vx {

// Why a file could not be read or written: an errno value, or one of these
// refusals of the program's own (negative, so that they never meet an errno).
// A save replaces only regular files and follows a link only where the kernel's
// protected-symlinks rule would: these say why it would not.
inline constexpr int kNotRegularFile = -1;      // a FIFO, a device, a socket
inline constexpr int kUntrustedLink = -2;       // a stranger's link in a shared sticky folder
inline constexpr int kBackupNotRegularFile = -3;  // the backup name holds something else
inline constexpr int kFileTooLarge = -4;         // more than the program reads whole
inline constexpr int kDamagedHeader = -5;        // a header its format cannot have, or cut short

// The reason in a few words, for a message such as "PIC.ANS not saved: " and
// the reason: "no such file or folder", "permission denied", "the disk is full".
std::string FileErrorText(int error);

}  // namespace vx
