/*
 * Models an extended memory driver: each block is a zero-filled byte vector found by its handle,
 * and its size is charged against a fixed capacity in kilobytes. Allocating, freeing, querying and
 * copying record their outcome in lastError_, on success too. Both copy directions go through
 * Block, which checks handle and range before any byte moves.
 */
#include "platform/xms.h"

#include <cstring>

namespace vx {

namespace {
// The driver's error bytes for the cases this store can meet.
constexpr uint8_t kNoError = 0x00;
constexpr uint8_t kNotImplemented = 0x80;
constexpr uint8_t kAllExtendedAllocated = 0xA0;
constexpr uint8_t kInvalidHandle = 0xA2;
constexpr uint8_t kInvalidLength = 0xA7;
}  // namespace

XmsDriver::XmsDriver(bool present, uint32_t capacityKb) : present_(present), capacityKb_(capacityKb) {}

XmsDriver::FreeMemory XmsDriver::QueryFree() {
  if (!present_) {
    lastError_ = kNotImplemented;
    return {};
  }
  lastError_ = kNoError;
  const uint32_t free = capacityKb_ - usedKb_;
  return {free, free};
}

uint16_t XmsDriver::Allocate(uint32_t kilobytes) {
  if (!present_) {
    lastError_ = kNotImplemented;
    return 0;
  }
  // Comparing with what is left, rather than adding to usedKb_, keeps a huge request from wrapping
  // around. A next handle of 0 refuses the request, since 0 is the failure result.
  if (kilobytes > capacityKb_ - usedKb_ || nextHandle_ == 0) {
    lastError_ = kAllExtendedAllocated;
    return 0;
  }
  // Handles count upwards and a freed one is not handed out again by Free. A request for 0 KB
  // still gets a handle, with an empty block.
  const uint16_t handle = nextHandle_++;
  blocks_[handle].assign(static_cast<size_t>(kilobytes) * 1024, 0);
  usedKb_ += kilobytes;
  lastError_ = kNoError;
  return handle;
}

bool XmsDriver::Free(uint16_t handle) {
  auto found = blocks_.find(handle);
  if (found == blocks_.end()) {
    lastError_ = kInvalidHandle;
    return false;
  }
  // The charge is worked out from the block's size, so this must come before the erase.
  usedKb_ -= static_cast<uint32_t>(found->second.size() / 1024);
  blocks_.erase(found);
  lastError_ = kNoError;
  return true;
}

std::vector<uint8_t>* XmsDriver::Block(uint16_t handle, uint32_t offset, uint32_t length) {
  auto found = blocks_.find(handle);
  if (found == blocks_.end()) {
    lastError_ = kInvalidHandle;
    return nullptr;
  }
  std::vector<uint8_t>& block = found->second;
  // Odd lengths are refused. The offset is tested first so that the subtraction cannot wrap: in a
  // 1 KB block at offset 1000, a length of 24 fits and 26 fails.
  if ((length & 1) != 0 || offset > block.size() || length > block.size() - offset) {
    lastError_ = kInvalidLength;
    return nullptr;
  }
  lastError_ = kNoError;
  return &block;
}

bool XmsDriver::CopyTo(uint16_t handle, uint32_t offset, const void* source, uint32_t length) {
  std::vector<uint8_t>* block = Block(handle, offset, length);
  if (block != nullptr) std::memcpy(block->data() + offset, source, length);
  return block != nullptr;
}

bool XmsDriver::CopyFrom(uint16_t handle, uint32_t offset, void* destination, uint32_t length) {
  std::vector<uint8_t>* block = Block(handle, offset, length);
  if (block != nullptr) std::memcpy(destination, block->data() + offset, length);
  return block != nullptr;
}

std::span<const uint8_t> XmsDriver::BlockBytes(uint16_t handle) const {
  const auto found = blocks_.find(handle);
  // An unknown handle looks the same as an empty block here, and lastError_ stays as it was.
  if (found == blocks_.end()) return {};
  return found->second;
}

std::string XmsVersionText(uint16_t version) {
  // High byte, then low byte, both in decimal without padding: 0x0300 gives "3.0".
  return std::to_string(version >> 8) + "." + std::to_string(version & 0xFF);
}

}  // namespace vx
