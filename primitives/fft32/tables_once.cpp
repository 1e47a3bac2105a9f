// tables_once.cpp: the builders that exist once: the bit-reversal index table and the complex twiddles of the
// shared slot-2/3/4 pass plan.
#include "common/memory.h"
#include "fft/pass_plan.h"
#include "fft/quarter_wave.h"
#include "fft/twiddle_records.h"
#include "fft32/internal.h"

namespace ZVKS_NS {
namespace {

// Builds the bit-reversed index table and the pass twiddles of the single-precision FFT. Both
// builders write at the address given and return the next 32-byte boundary after their data, or
// that address unchanged when the order is too low for a table.
uint8_t* bitRevTable(int order, int32_t* buffer) {
  if (order < 2) return reinterpret_cast<uint8_t*>(buffer);
  const int32_t count = int32_t{1} << (order - 2);
  int32_t reversed = 0;
  for (int32_t k = 1; k < count; ++k) {
    int32_t half = count / 2;
    // Adds one to a counter with its bits mirrored: set bits clear from the top down until a zero
    // takes the carry. As k stays below count, a zero is left and half cannot reach 0.
    while (half <= reversed) {
      reversed -= half;
      half /= 2;
    }
    reversed += half;
    // Order 5 stores 0, 8, 4, 12, 2, 10, 6, 14, then the closing 0.
    buffer[k] = 2 * reversed;
  }
  buffer[0] = 0;
  buffer[count] = 0;
  return alignUp(reinterpret_cast<uint8_t*>(buffer + count + 1), 32);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" uint8_t* ownzvksFftInitBitRevTable(int order, int32_t* buffer) { return bitRevTable(order, buffer); }
extern "C" uint8_t* n8_ownzvksFftInitBitRevTable(int order, int32_t* buffer) { return bitRevTable(order, buffer); }

extern "C" uint8_t* ownzvksFftInitTwiddles_32fc(int order, const float* sine, int sineOrder, uint8_t* dst) {
  if (order <= 3) return dst;
  const fft::PassPlan plan = fft::passPlan<float, zvks::Level::u8>(order);
  fft::writeTwiddleRecords(
      plan, [](int, int64_t) { return 4; }, fft::QuarterWave<float>{sine, sineOrder}, reinterpret_cast<float*>(dst));
  return alignUp(dst + 8 * (size_t{1} << order), 32);
}
