/*
 * Turns an error number, an errno or one of the program's own negative codes, into a short reason
 * that can end a message.
 */
#include "platform/file_errors.h"

#include <cerrno>
#include <cstring>

namespace vx {

std::string FileErrorText(int error) {
  switch (error) {
    case kNotRegularFile:
      return "it is not a regular file";
    case kUntrustedLink:
      return "it is a link that another user made in a shared folder";
    case kBackupNotRegularFile:
      return "its backup name is not a regular file";
    case kDamagedHeader:
      return "its header is damaged or cut short";
    case kFileTooLarge:
    // With SIGXFSZ ignored in main, a write at the file-size limit fails with this errno.
    case EFBIG:
      return "the file is too large";
    case ENOENT:
      return "no such file or folder";
    case ENOTDIR:
      return "a part of the path is not a folder";
    case EISDIR:
      return "it is a folder";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "the disk is read-only";
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case ENAMETOOLONG:
      return "the name is too long";
    case ELOOP:
      return "too many links in the path";
    case EIO:
      return "input/output error";
    default:
      break;
  }
  // Copied at once, since a later strerror call may overwrite its buffer.
  std::string text = std::strerror(error);
  // Lowers a leading ASCII capital to fit mid-sentence: 'I' (73) - 65 + 97 gives 'i' (105), so
  // "Invalid argument" becomes "invalid argument".
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

}  // namespace vx
