#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "formats/page_view.h"
#include "formats/format_table.h"
#include "formats/sauce_record.h"

namespace vx {

struct SauceDate {
  int year = 1980;
  int month = 1;
  int day = 1;
};

// Today's date on the local clock.
SauceDate LocalDate();

// What a save tells the record about the file it ends.
struct SauceFacts {
  const formats::FileFormat* format = &formats::kAnsiFormat;
  int regionWidth = 80;   // columns saved
  uint16_t lines = 0;     // lines saved
  uint32_t fileSize = 0;  // bytes of the picture, end-of-file byte included
  SauceDate date;
  bool iceColours = false;   // attribute bit 7 is a bright background
  uint8_t commentLines = 0;  // lines of the comment block before the record
};

// Fills in ID, version, date, size, types, dimensions, the comment count and
// flag bit 0 (iCE colours); title, author, group, TInfo4, the other flags and
// the filler stay as the page had them.
void CompleteSauce(SauceRecord& record, const SauceFacts& facts);

// What a page keeps beside its record.
struct SauceExtras {
  bool iceColours = false;
  // The comment lines, 64 bytes each; a partial line or lines past 255 are not written.
  std::span<const uint8_t> comments;
};

// Completes the record for `bytes` as they are and appends the comment block,
// when there are comment lines, and the record to them.
void AppendSauce(std::string& bytes, SauceRecord& record, const formats::FileFormat& format, SaveRegion region,
                 SauceDate date, const SauceExtras& extras = {});

}  // namespace vx
