// small_kernel_tables.cpp: the two tables from which the inner drivers take their fixed-size kernels, one block
// of rows for each processor slot.
#include "fft64/avx_complex_small_kernels.h"
#include "fft64/small_kernels.h"

// Builds two constant tables of function pointers, one for each direction, from which a kernel is
// picked by processor slot, real or complex data, plain or scaled form, and order k for 2^k
// points. Row macros paste a level prefix and a direction into kernel names, block macros join
// four rows, and the table macro lines the blocks up with the struct members by position. The
// assertion counts pointers: four blocks of 4 * 6 = 24 and one of 6 + 6 + 7 + 7 = 26 make 122, so
// a changed row length in the struct stops the build, while the initialisers below are not
// counted.
static_assert(sizeof(ZvksFftSmallKernelTable_64f) == 122 * sizeof(void*), "122 entries in five blocks");

// The real rows of a block whose kernels of 8 to 32 points carry a level's prefix; those of 1, 2 and 4 points are
// named by the caller (shared or the level's own).
#define ZVKS_REAL_ROWS(Dir, p, o0, o1, o2, s0, s1, s2)                                                    \
  {o0,                                                                                                    \
   o1,                                                                                                    \
   o2,                                                                                                    \
   p##ownzvksFft##Dir##Small_64f_Order3,                                                                  \
   p##ownzvksFft##Dir##Small_64f_Order4,                                                                  \
   p##ownzvksFft##Dir##Small_64f_Order5},                                                                 \
  {                                                                                                       \
    s0, s1, s2, p##ownzvksFft##Dir##Small_64f_Order3_Scaled, p##ownzvksFft##Dir##Small_64f_Order4_Scaled, \
        p##ownzvksFft##Dir##Small_64f_Order5_Scaled                                                       \
  }

// The real rows of the blocks that share the kernels of 1, 2 and 4 points.
#define ZVKS_REAL_ROWS_SHARED(Dir, p)                                                                               \
  ZVKS_REAL_ROWS(Dir, p, ownzvksFftSmall_64f_Order0, ownzvksFftSmall_64f_Order1, ownzvksFft##Dir##Small_64f_Order2, \
                 ownzvksFftSmall_64f_Order0_Scaled, ownzvksFftSmall_64f_Order1_Scaled,                              \
                 ownzvksFft##Dir##Small_64f_Order2_Scaled)

// The complex rows of 1 to 32 points with the level's own kernels from 4 points (2 points: o1, s1).
#define ZVKS_COMPLEX_ROWS(Dir, p, o0, o1, s0, s1)                                                       \
  {o0,                                                                                                  \
   o1,                                                                                                  \
   p##ownzvksFft##Dir##Small_64fc_Order2,                                                               \
   p##ownzvksFft##Dir##Small_64fc_Order3,                                                               \
   p##ownzvksFft##Dir##Small_64fc_Order4,                                                               \
   p##ownzvksFft##Dir##Small_64fc_Order5},                                                              \
  {                                                                                                     \
    s0, s1, p##ownzvksFft##Dir##Small_64fc_Order2_Scaled, p##ownzvksFft##Dir##Small_64fc_Order3_Scaled, \
        p##ownzvksFft##Dir##Small_64fc_Order4_Scaled, p##ownzvksFft##Dir##Small_64fc_Order5_Scaled      \
  }

// Orders 0 and 1 come from the unprefixed kernels, so Dir and p take effect only from order 2 on.
// With (Fwd, u8_), entry 1 is ownzvksFftSmall_64fc_Order1 and entry 2 is
// u8_ownzvksFftFwdSmall_64fc_Order2. The real rows share one order more, up to 4 points.
#define ZVKS_COMPLEX_ROWS_SHARED(Dir, p)                                              \
  ZVKS_COMPLEX_ROWS(Dir, p, ownzvksFftSmall_64fc_Order0, ownzvksFftSmall_64fc_Order1, \
                    ownzvksFftSmall_64fc_Order0_Scaled, ownzvksFftSmall_64fc_Order1_Scaled)

// Each row macro expands to two braced lists, so these two calls fill four members: real,
// realScaled, cplx, cplxScaled. Of the 24 entries, 10 are shared and 14 carry the prefix. Keep the
// real rows first: real and complex kernels have the same pointer type, so swapped calls would
// still compile. A plain row exchanged with a scaled one would not, because the scaled type takes
// a factor.
#define ZVKS_SHARED_BLOCK(Dir, p) \
  { ZVKS_REAL_ROWS_SHARED(Dir, p), ZVKS_COMPLEX_ROWS_SHARED(Dir, p) }

// Slot 3 holds its own kernels from 1 real and 2 complex points.
#define ZVKS_SLOT3_BLOCK(Dir)                                                                          \
  {                                                                                                    \
    ZVKS_REAL_ROWS(Dir, n8_, n8_ownzvksFftSmall_64f_Order0, n8_ownzvksFftSmall_64f_Order1,             \
                   n8_ownzvksFft##Dir##Small_64f_Order2, n8_ownzvksFftSmall_64f_Order0_Scaled,         \
                   n8_ownzvksFftSmall_64f_Order1_Scaled, n8_ownzvksFft##Dir##Small_64f_Order2_Scaled), \
        ZVKS_COMPLEX_ROWS(Dir, n8_, ownzvksFftSmall_64fc_Order0, n8_ownzvksFftSmall_64fc_Order1,       \
                          ownzvksFftSmall_64fc_Order0_Scaled, n8_ownzvksFftSmall_64fc_Order1_Scaled)   \
  }

// Slot 5 shares only the plain 1-point kernels, and reaches 64 complex points.
#define ZVKS_SLOT5_BLOCK(Dir)                                                                         \
  {                                                                                                   \
    {                                                                                                 \
        ownzvksFftSmall_64f_Order0,           e9_ownzvksFftSmall_64f_Order1,                          \
        e9_ownzvksFft##Dir##Small_64f_Order2, e9_ownzvksFft##Dir##Small_64f_Order3,                   \
        e9_ownzvksFft##Dir##Small_64f_Order4, e9_ownzvksFft##Dir##Small_64f_Order5},                  \
        {e9_ownzvksFftSmall_64f_Order0_Scaled,        e9_ownzvksFftSmall_64f_Order1_Scaled,           \
         e9_ownzvksFft##Dir##Small_64f_Order2_Scaled, e9_ownzvksFft##Dir##Small_64f_Order3_Scaled,    \
         e9_ownzvksFft##Dir##Small_64f_Order4_Scaled, e9_ownzvksFft##Dir##Small_64f_Order5_Scaled},   \
        {ownzvksFftSmall_64fc_Order0,           e9_ownzvksFftSmall_64fc_Order1,                       \
         e9_ownzvksFft##Dir##Small_64fc_Order2, e9_ownzvksFft##Dir##Small_64fc_Order3,                \
         e9_ownzvksFft##Dir##Small_64fc_Order4, e9_ownzvksFft##Dir##Small_64fc_Order5,                \
         e9_ownzvksFft##Dir##Small_64fc_Order6},                                                      \
    {                                                                                                 \
      e9_ownzvksFftSmall_64fc_Order0_Scaled, e9_ownzvksFftSmall_64fc_Order1_Scaled,                   \
          e9_ownzvksFft##Dir##Small_64fc_Order2_Scaled, e9_ownzvksFft##Dir##Small_64fc_Order3_Scaled, \
          e9_ownzvksFft##Dir##Small_64fc_Order4_Scaled, e9_ownzvksFft##Dir##Small_64fc_Order5_Scaled, \
          e9_ownzvksFft##Dir##Small_64fc_Order6_Scaled                                                \
    }                                                                                                 \
  }

// The blocks fill slot01, slot2, slot3, slot4 and slot5 purely by their order here. The first four
// have one type, so two of them exchanged would compile and send a processor to another level's
// kernels. A row written with too few names would compile too and end in null pointers. Only the
// last block has an entry 6 in its complex rows; for the other slots that index lies past the end
// of the row.
#define ZVKS_TABLE(Dir)                                                                                             \
  {                                                                                                                 \
    ZVKS_SHARED_BLOCK(Dir, base_), ZVKS_SHARED_BLOCK(Dir, u8_), ZVKS_SLOT3_BLOCK(Dir), ZVKS_SHARED_BLOCK(Dir, y8_), \
        ZVKS_SLOT5_BLOCK(Dir)                                                                                       \
  }

// The index into a row is the order, not the point count: the scaled inverse transform of 16
// complex points in slot 2 is slot2.cplxScaled[4], which is
// u8_ownzvksFftInvSmall_64fc_Order4_Scaled.
extern "C" const ZvksFftSmallKernelTable_64f zvksFftInvSmallKernels_64f = ZVKS_TABLE(Inv);
// Entries 0 and 1 of each row are the same pointers as in the inverse table, since those kernel
// names carry no direction. That holds because a 2-point transform without normalisation is a sum
// and a difference both ways: (3, 1) gives (4, 2), and (4, 2) gives (6, 2), twice the input.
extern "C" const ZvksFftSmallKernelTable_64f zvksFftFwdSmallKernels_64f = ZVKS_TABLE(Fwd);
