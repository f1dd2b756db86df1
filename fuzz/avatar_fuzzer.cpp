#include <cstddef>
#include <cstdint>

#include "formats/avatar_loader.h"
#include "fuzz_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzReader(vx::ReadAvatar, data, size); }
