#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/terminal/key_decoder.h"

namespace {

// Takes events out as the terminal session does; a forced read stands for the
// wait for the rest of a sequence running out. Every event must be one the
// editor can use, and the decoder must not stall.
void TakeEvents(vx::KeyDecoder& decoder, bool force, uint16_t* lastKey) {
  vx::TerminalEvent event;
  for (int taken = 0;; ++taken) {
    if (taken > 100000) std::abort();
    vx::KeyDecoder::Status status = decoder.Next(event);
    if (status == vx::KeyDecoder::Status::Incomplete && force) status = decoder.NextForced(event);
    if (status != vx::KeyDecoder::Status::Event) return;
    if (event.kind == vx::TerminalEvent::Kind::Key) {
      if (event.key == 0) std::abort();
      if (lastKey != nullptr) *lastKey = event.key;
    }
    if (event.kind == vx::TerminalEvent::Kind::Mouse && (event.mouse.column < 1 || event.mouse.row < 1)) std::abort();
  }
}

}  // namespace

// The whole key input path: sequence guard, libtermkey and the key table. The
// first byte cuts the rest into the reads it arrives in (1 to 64 bytes), so
// that sequences split across reads are fuzzed too; its top bit says whether
// the wait for the rest of a sequence runs out between reads.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<vx::KeyDecoder> decoder = vx::KeyDecoder::Create("xterm-256color");
  if (!decoder) std::abort();
  const size_t chunk = size > 0 ? data[0] % 64 + 1 : 1;
  const bool waitRunsOut = size > 0 && (data[0] & 0x80) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (size_t at = size > 0 ? 1 : 0; at < size; at += chunk) {
    decoder->Push(bytes.substr(at, chunk));
    TakeEvents(*decoder, waitRunsOut, nullptr);
  }
  TakeEvents(*decoder, true, nullptr);
  // Whatever came before, the next real key is read as itself.
  uint16_t lastKey = 0;
  decoder->Push("\x1b[B");
  TakeEvents(*decoder, true, &lastKey);
  if (lastKey != vx::keys::kDown) std::abort();
  return 0;
}
