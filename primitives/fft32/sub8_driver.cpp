// sub8_driver.cpp: the decimation-by-8 path: eight column transforms of N/8 points and a final radix-8 pass,
// shared between at most two threads.
#include "common/memory.h"
#include "core/level.h"
#include "fft/mid_order.h"
#include "fft/thread_shares.h"
#include "fft32/internal.h"

using namespace ZVKS_NS;

namespace ZVKS_NS {
namespace {

// Each column-kernel call transforms four of the eight columns.
constexpr int kColumnCalls = 2;

// Views complex values as consecutive floats, so counts double: 4n complex values are 8n floats.
float* floats(Zvks32fc* p) { return reinterpret_cast<float*>(p); }
const float* floats(const Zvks32fc* p) { return reinterpret_cast<const float*>(p); }

// Phase 1: column-kernel calls [first, first + calls), each scaled after it.
void columnCalls(const ZvksFftSpecReal_32f* spec, const Zvks32fc* src, Zvks32fc* spectra, int64_t n, int first,
                 int calls, float* work) {
  // Call j starts reading at src[4j] and fills the 4n values from spectra[4jn]. For n = 1024, call
  // 0 writes 0 to 4095 and call 1 writes 4096 to 8191, so the two calls never write the same
  // element.
  for (int j = first; j < first + calls; ++j) {
    ZVKS_VARIANT(ownzvks_cFftFwdSub8_32fc)
    (src + 4 * j, spectra + 4 * j * n, static_cast<uint64_t>(n), spec->twiddles, spec->bitRevTable, work);
    // The final pass takes no factor, so scaling has to happen here; the transform is linear, so
    // it carries through to the output. The length 8n equals 2^order and must fit an int, which
    // limits order to 30.
    if (spec->scaleForward)
      ZVKS_VARIANT(ownzvksMulCInplace_32f)(spec->factor, floats(spectra + 4 * j * n), static_cast<int>(8 * n));
  }
}

}  // namespace
}  // namespace ZVKS_NS

extern "C" void ZVKS_VARIANT(zvks_cFftFwd_MT_32fc)(const ZvksFftSpecReal_32f* spec, const Zvks32fc* src, Zvks32fc* dst,
                                                   int order, uint8_t* work) {
  // Points per column. The order must be at least 3, or n becomes 0.
  const int64_t n = (int64_t{1} << order) / 8;
  float* workFloats = reinterpret_cast<float*>(work);
  // An in-place call cannot build its spectra in dst, because the first column call would
  // overwrite samples from src[4] on that the second still has to read.
  Zvks32fc* spectra = (src != dst && isAligned(dst, 16)) ? dst : reinterpret_cast<Zvks32fc*>(work);
  // Thread counts of 0 and 1 both take this sequential path.
  if (spec->threads < 2) {
    columnCalls(spec, src, spectra, n, 0, kColumnCalls, workFloats);
    ZVKS_VARIANT(ownzvks_cFftFwdRadix8Final_32fc)(spectra, dst, static_cast<uint64_t>(n), n, spec->finalTwiddles);
    return;
  }
  // There are only two units to share, which is what caps this phase at two threads.
  fft::shareOverThreads(spec->threads, kColumnCalls, 1, [&](int64_t first, int64_t calls) {
    columnCalls(spec, src, spectra, n, static_cast<int>(first), static_cast<int>(calls), workFloats);
  });
  // Each final butterfly combines one value from all eight columns, so phase 1 must be complete
  // before this starts.
  fft::shareOverThreads(spec->threads, n, 4, [&](int64_t start, int64_t count) {
    // A share moves its pointers to start but keeps the full n as the stride between columns. The
    // table advances 14 floats per position, so start = 512 begins at float 7168.
    ZVKS_VARIANT(ownzvks_cFftFwdRadix8Final_32fc)
    (spectra + start, dst + start, static_cast<uint64_t>(n), count, spec->finalTwiddles + 14 * start);
  });
}

// Here n is the length of one column, not of the whole transform.
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdSub8_32fc)(const Zvks32fc* src, Zvks32fc* dst, uint64_t n,
                                                       const float* twiddles, const int32_t* bitRevTable, float* work) {
  fft::sub8Columns32fc<fft::Dir::forward>(floats(src), floats(dst), static_cast<int64_t>(n), twiddles, bitRevTable,
                                          work);
}

// Differs from the forward form only in the direction argument, and applies no scaling.
extern "C" void ZVKS_VARIANT(ownzvks_cFftInvSub8_32fc)(const Zvks32fc* src, Zvks32fc* dst, uint64_t n,
                                                       const float* twiddles, const int32_t* bitRevTable, float* work) {
  fft::sub8Columns32fc<fft::Dir::inverse>(floats(src), floats(dst), static_cast<int64_t>(n), twiddles, bitRevTable,
                                          work);
}

// Handles count positions from the pointers given, which the caller has already advanced,
// finalTwiddles included.
extern "C" void ZVKS_VARIANT(ownzvks_cFftFwdRadix8Final_32fc)(const Zvks32fc* src, Zvks32fc* dst, uint64_t n,
                                                              int64_t count, const float* finalTwiddles) {
  fft::radix8Final32fc<fft::Dir::forward>(floats(src), floats(dst), static_cast<int64_t>(n), count, finalTwiddles);
}

// Takes the same arguments as the forward pass, with the same meaning of n and count.
extern "C" void ZVKS_VARIANT(ownzvks_cFftInvRadix8Final_32fc)(const Zvks32fc* src, Zvks32fc* dst, uint64_t n,
                                                              int64_t count, const float* finalTwiddles) {
  fft::radix8Final32fc<fft::Dir::inverse>(floats(src), floats(dst), static_cast<int64_t>(n), count, finalTwiddles);
}
