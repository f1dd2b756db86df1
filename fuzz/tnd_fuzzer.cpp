/*
 * Hands the input bytes unchanged to FuzzReader, with vx::ReadTundra as the reader.
 */
#include <cstddef>
#include <cstdint>

#include "formats/tundra_loader.h"
#include "fuzz_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzReader(vx::ReadTundra, data, size); }
