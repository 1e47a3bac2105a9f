// head_block_tail.h: how the element-wise kernels walk a vector.
//
// Two shapes. Where an element's result depends on the path that it takes (the reverse division's single elements
// divide, its blocks refine an estimate), headBlockTail lays the paths down exactly: single elements until the
// destination reaches a 16-byte boundary, whole blocks, then single elements. Where no result depends on the path,
// eachBlock runs whole blocks and stages the last partial block through padded copies, so that no access
// passes the end of any operand and every address is legal.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "common/variant.h"

namespace ZVKS_NS {

inline constexpr unsigned kBoundaryBytes = 16;

// Elements of 2 bytes before the destination's address bits 1 to 3 are clear, at most len: a multiple of 16, or
// one past a multiple of 16 for an odd address, which never reaches a boundary.
inline int headTo16Bytes(const void* dst, int len) {
  const unsigned misalignment = static_cast<unsigned>(reinterpret_cast<uintptr_t>(dst)) & (kBoundaryBytes - 2);
  const int head = misalignment == 0 ? 0 : static_cast<int>((kBoundaryBytes - misalignment) / 2);
  return head < len ? head : len;
}

// single(i) for i in [0, head), block(i) for every whole block [i, i + kBlock) after it, single(i) for the rest.
template <int kBlock, typename Single, typename Block>
void headBlockTail(int len, int head, Single single, Block block) {
  int i = 0;
  for (; i < head; ++i) single(i);
  for (; len - i >= kBlock; i += kBlock) block(i);
  for (; i < len; ++i) single(i);
}

// block(dst + i, src + i...) for each whole block of kBlock elements; a last partial block is copied into
// padded arrays, computed there, and only its own elements are written back.
template <int kBlock, typename Block, typename Out, typename... In>
void eachBlock(int len, Block block, Out* dst, const In*... src) {
  int i = 0;
  for (; len - i >= kBlock; i += kBlock) block(dst + i, (src + i)...);
  const int rest = len - i;
  if (rest == 0) return;
  std::array<Out, kBlock> out{};
  auto stage = [&](const auto* from) {
    using T = std::remove_cvref_t<decltype(*from)>;
    // Unused lanes repeat the block's first element, so they add no zero divisor or sign that is not there.
    T first;
    std::memcpy(&first, from + i, sizeof(T));
    std::array<T, kBlock> copy;
    copy.fill(first);
    std::memcpy(copy.data(), from + i, sizeof(T) * static_cast<size_t>(rest));
    return copy;
  };
  auto staged = std::make_tuple(stage(src)...);
  std::apply([&](auto&... copies) { block(out.data(), copies.data()...); }, staged);
  std::memcpy(dst + i, out.data(), sizeof(Out) * static_cast<size_t>(rest));
}

}  // namespace ZVKS_NS
