// allocator_table.cpp: the memory-function table and the aligned block layout.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/allocator.h"

namespace {

void* cAllocate(uint64_t bytes) { return std::malloc(static_cast<size_t>(bytes)); }
void* cAllocateZeroed(uint64_t count, uint64_t elementBytes) {
  return std::calloc(static_cast<size_t>(count), static_cast<size_t>(elementBytes));
}
void* cReallocate(void* p, uint64_t bytes) { return std::realloc(p, static_cast<size_t>(bytes)); }
void cRelease(void* p) { std::free(p); }

// Room for the 8-byte back pointer and up to 31 bytes of alignment, whatever the alignment of the raw block.
constexpr uint64_t kAlignedBlockOverhead = 40;
constexpr uintptr_t kBlockAlignment = 32;
static_assert(sizeof(void*) == 8, "the block layout holds an 8-byte back pointer");

}  // namespace

extern "C" {

ZvksMemoryFunctions zvksMemoryTable = {cAllocate, cAllocateZeroed, cReallocate, cRelease};

void* ownzvksAlignedMalloc(int size) {
  if (size < 1) return nullptr;
  auto* raw = static_cast<uint8_t*>(zvksMemoryTable.allocate(static_cast<uint64_t>(size) + kAlignedBlockOverhead));
  if (raw == nullptr) return nullptr;
  const uintptr_t address = reinterpret_cast<uintptr_t>(raw);
  uint8_t* block = raw + (((address + kAlignedBlockOverhead - 1) & ~(kBlockAlignment - 1)) - address);
  std::memcpy(block - sizeof raw, &raw, sizeof raw);
  return block;
}

void ownzvksAlignedFree(void* p) {
  if (p == nullptr) return;
  uint8_t* raw = nullptr;
  std::memcpy(&raw, static_cast<uint8_t*>(p) - sizeof raw, sizeof raw);
  zvksMemoryTable.release(raw);
}

}  // extern "C"
