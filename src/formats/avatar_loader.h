#pragma once

#include "formats/byte_source.h"
#include "formats/load_monitor.h"
#include "formats/load_result.h"
#include "formats/page_view.h"

namespace vx {

// Reads Avatar (AVT/0 and its additions) text into the page, which is cleared
// first (unless the first read fails): ^V^A sets the attribute, ^V^B blink,
// ^V^C-^V^F move the cursor a cell, ^V^G clears to the end of the line, ^V^H
// places the cursor, ^V^I inserts, ^V^J/^V^K scroll an area, ^V^L/^V^M clear
// or fill one, ^V^N deletes a character, ^Y and ^V^Y repeat, ^L clears the
// page. ANSI control sequences among them are carried out as the ANSI reader
// does. The data end as ANSI text's do.
LoadEnding ReadAvatar(ByteSource& source, PageView page, LoadMonitor& monitor);

}  // namespace vx
