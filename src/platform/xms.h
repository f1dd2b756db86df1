#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace vx {

// The extended-memory driver: an in-process store of numbered blocks with a fixed
// capacity, so that page counts follow the same rules as on a PC with a given
// amount of free extended memory. Each call keeps the driver's error byte.
class XmsDriver {
 public:
  static constexpr uint32_t kDefaultCapacityKb = 16 * 1024;

  struct FreeMemory {
    uint32_t largestKb = 0;
    uint32_t totalKb = 0;
  };

  // `present` false stands for a PC without a driver.
  explicit XmsDriver(bool present = true, uint32_t capacityKb = kDefaultCapacityKb);

  bool Detect() const { return present_; }
  uint16_t Version() const { return 0x0300; }
  uint16_t Revision() const { return 0x0300; }
  FreeMemory QueryFree();
  // A new block of `kilobytes`; 0 (never a valid handle) when it cannot be had.
  uint16_t Allocate(uint32_t kilobytes);
  bool Free(uint16_t handle);
  // Moves between a block and ordinary memory; false when the range lies outside
  // the block or the handle is unknown.
  bool CopyTo(uint16_t handle, uint32_t offset, const void* source, uint32_t length);
  bool CopyFrom(uint16_t handle, uint32_t offset, void* destination, uint32_t length);
  uint8_t LastError() const { return lastError_; }
  // The bytes of block `handle`, empty when there is no such block. It only
  // reads, allocates nothing and sets no error byte, so a signal handler may
  // use it while nothing else changes the driver.
  std::span<const uint8_t> BlockBytes(uint16_t handle) const;

 private:
  // The block a move of `length` bytes at `offset` may use, or null with the
  // error byte set.
  std::vector<uint8_t>* Block(uint16_t handle, uint32_t offset, uint32_t length);

  bool present_;
  uint32_t capacityKb_;
  uint32_t usedKb_ = 0;
  uint16_t nextHandle_ = 1;
  uint8_t lastError_ = 0;
  std::map<uint16_t, std::vector<uint8_t>> blocks_;
};

// "3.0" for 0x0300, "2.21" for 0x0215: each byte in decimal.
std::string XmsVersionText(uint16_t version);

}  // namespace vx
