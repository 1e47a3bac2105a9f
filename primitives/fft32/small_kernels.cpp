// small_kernels.cpp: this level's fixed-size kernels and its kernel table.
#include "fft32/small_kernels.h"

#include <type_traits>

#include "fft32/internal.h"
#include "fft32/small_kernel_names.h"

using namespace ZVKS_NS;

namespace {
// The AVX complex kernels of 16 points scale their outputs and those of 32 and 64 points their inputs.
constexpr bool kAvxScaling = kLevel == zvks::Level::e9;
}  // namespace

// The pasted suffix must match the kind word in the kernel list, hence the lower case. The plain
// form passes false, so its 1.0f is never multiplied in. The scaled form passes true: kernels of 1
// to 8 points then multiply even by a factor of 1.0, while those of 16 and 32 points skip a factor
// equal to 1.0 inside butterfly4At.
#define ZVKS_DEFINE_real(name, order)                                                       \
  extern "C" void ZVKS_VARIANT(name)(const float* src, float* dst) {                        \
    small::realKernel<order>(src, dst, 1.0f, false);                                        \
  }                                                                                         \
  extern "C" void ZVKS_VARIANT(name##_Scaled)(const float* src, float* dst, float factor) { \
    small::realKernel<order>(src, dst, factor, true);                                       \
  }
// kAvxScaling only matters from 16 points up. With it false, 16 points take the factor inside the
// last radix-4 stage, and 32 and 64 points on their outputs. Moving the factor changes where
// rounding happens, so the last bits of a result can differ between levels.
#define ZVKS_DEFINE_complex(name, order)                                                                      \
  extern "C" void ZVKS_VARIANT(name)(const float* src, float* dst) { small::complexKernel<order>(src, dst); } \
  extern "C" void ZVKS_VARIANT(name##_Scaled)(const float* src, float* dst, float factor) {                   \
    small::complexKernelScaled<order, kAvxScaling>(src, dst, factor);                                         \
  }
// Pastes kind into the macro name, so a list entry with a kind other than real or complex does not
// compile.
#define ZVKS_DEFINE_SMALL_KERNEL(name, kind, order) ZVKS_DEFINE_##kind(name, order)
// Defines 26 functions per level, 13 plain and 13 scaled. The 64-point pair is defined at every
// level, though only the e9 table has an entry for it.
ZVKS_SMALL_KERNELS(ZVKS_DEFINE_SMALL_KERNEL)

// The table of this level: the kernels that the base, slot-2 and slot-4 tables share come unprefixed.
#define ZVKS_SHARED(name) (kLevel == zvks::Level::n8 || kLevel == zvks::Level::e9 ? ZVKS_VARIANT(name) : name)
#define ZVKS_SHARED_BUT_N8(name) (kLevel == zvks::Level::n8 ? ZVKS_VARIANT(name) : name)
#define ZVKS_OWN(name) ZVKS_VARIANT(name)
#define ZVKS_SMALL_TABLE_ROWS                                                                              \
  {ZVKS_SHARED_BUT_N8(ownzvksFftSmall_32f_Order0), ZVKS_SHARED(ownzvksFftSmall_32f_Order1),                \
   ZVKS_SHARED(ownzvksFftFwdSmall_32f_Order2),     ZVKS_OWN(ownzvksFftFwdSmall_32f_Order3),                \
   ZVKS_OWN(ownzvksFftFwdSmall_32f_Order4),        ZVKS_OWN(ownzvksFftFwdSmall_32f_Order5)},               \
  {                                                                                                        \
    ZVKS_SHARED(ownzvksFftSmall_32f_Order0_Scaled), ZVKS_SHARED(ownzvksFftSmall_32f_Order1_Scaled),        \
        ZVKS_SHARED(ownzvksFftFwdSmall_32f_Order2_Scaled), ZVKS_OWN(ownzvksFftFwdSmall_32f_Order3_Scaled), \
        ZVKS_OWN(ownzvksFftFwdSmall_32f_Order4_Scaled), ZVKS_OWN(ownzvksFftFwdSmall_32f_Order5_Scaled)     \
  }

#define ZVKS_COMPLEX_ROW                                                                                           \
  ownzvksFftSmall_32fc_Order0, ZVKS_SHARED(ownzvksFftSmall_32fc_Order1), ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order2), \
      ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order3), ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order4),                          \
      ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order5)
#define ZVKS_COMPLEX_SCALED_ROW                                                                         \
  ownzvksFftSmall_32fc_Order0_Scaled, ZVKS_SHARED(ownzvksFftSmall_32fc_Order1_Scaled),                  \
      ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order2_Scaled), ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order3_Scaled), \
      ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order4_Scaled), ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order5_Scaled)

using TableType =
    std::conditional_t<kLevel == zvks::Level::e9, ZvksFftSmallKernelTableAvx_32f, ZvksFftSmallKernelTable_32f>;

namespace {
// This is a template so that the branch not taken is discarded without being instantiated; seven
// complex entries would not fit the six-entry table. The row macros test kLevel and not L, so call
// it only with kLevel.
template <zvks::Level L>
constexpr auto makeTable() {
  using Table = std::conditional_t<L == zvks::Level::e9, ZvksFftSmallKernelTableAvx_32f, ZvksFftSmallKernelTable_32f>;
  if constexpr (L == zvks::Level::e9) {
    // The scaled complex row is spelled out because ZVKS_COMPLEX_SCALED_ROW begins with the
    // unprefixed 1-point kernel, whereas this table takes the level's own. The plain row keeps the
    // unprefixed one.
    return Table{ZVKS_SMALL_TABLE_ROWS,
                 {ZVKS_COMPLEX_ROW, ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order6)},
                 {ZVKS_OWN(ownzvksFftSmall_32fc_Order0_Scaled), ZVKS_OWN(ownzvksFftSmall_32fc_Order1_Scaled),
                  ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order2_Scaled), ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order3_Scaled),
                  ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order4_Scaled), ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order5_Scaled),
                  ZVKS_OWN(ownzvksFftFwdSmall_32fc_Order6_Scaled)}};
  } else {
    // Position is the order: complex entry 5 serves 32 points, the largest here.
    return Table{ZVKS_SMALL_TABLE_ROWS, {ZVKS_COMPLEX_ROW}, {ZVKS_COMPLEX_SCALED_ROW}};
  }
}
}  // namespace

// TableType repeats the choice made in makeTable, so both must change together. The extern "C"
// also gives this const object external linkage, which a namespace-scope const otherwise lacks in
// C++.
extern "C" const TableType ZVKS_VARIANT(zvksFftFwdSmallKernels_32f) = makeTable<kLevel>();
