#pragma once

#include <cstdint>
#include <string>

#include "config/config_record.h"
#include "platform/page_memory.h"
#include "save/page_view.h"

namespace vx {

using SaveFormat = SaveMethod;

struct SauceDate {
  int year = 1980;
  int month = 1;
  int day = 1;
};

// Today's date on the local clock.
SauceDate LocalDate();

// What a save tells the record about the file it ends.
struct SauceFacts {
  SaveFormat format = SaveFormat::Ansi;
  int regionWidth = 80;   // columns saved
  uint16_t lines = 0;     // lines saved
  uint32_t fileSize = 0;  // bytes before the record, end-of-file byte included
  SauceDate date;
};

// Fills in ID, version, date, size, types and dimensions; title, author, group,
// TInfo4, comments, flags and filler stay as the page had them.
void CompleteSauce(SauceRecord& record, const SauceFacts& facts);
// Completes the record for `bytes` as they are and appends it to them.
void AppendSauce(std::string& bytes, SauceRecord& record, SaveFormat format, SaveRegion region, SauceDate date);

}  // namespace vx
