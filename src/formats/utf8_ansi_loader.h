#pragma once

#include "formats/byte_source.h"
#include "formats/load_monitor.h"
#include "formats/load_result.h"
#include "formats/page_view.h"

namespace vx {

// Whether an ANSI file is UTF-8 text: its data (up to the first byte 26 or
// its SAUCE record) are well-formed UTF-8 with characters of more than one
// byte, at least half of which code page 437 can show (as they are or as the
// closest it has), and no SAUCE record names a font (every font a record
// names is a code page's). Only the first 8 MiB are looked at.
bool IsUtf8Text(ByteSource& source);

// Reads UTF-8 ANSI text into the page, which is cleared first (unless the
// first read fails): each character becomes its code page 437 character
// (U+00A0 is FFh, the smileys, arrows and the house are 01h-1Fh and 7Fh), one
// the code page lacks the closest it has (the monitor hears how many, once at
// the end). Bytes that are not UTF-8 are read as the code page's characters.
// Control sequences and the data's end are as in ANSI text.
LoadEnding ReadUtf8Ansi(ByteSource& source, PageView page, LoadMonitor& monitor);

}  // namespace vx
