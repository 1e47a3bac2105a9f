// outer_passes.cpp: the outer radix-2 passes. The n8 level's large path joins the two blocks of its unsplit order
// with them; the copies of the other levels are the same passes under their own names.
#include "fft64/outer_passes.h"
#include "fft64/internal.h"

using namespace ZVKS_NS;

#define ZVKS_OUTER_PASSES(prefix)                                                                      \
  extern "C" void prefix##ownzvks_cFftFwdOuterPasses_64fc(Zvks64fc* pData, int n, int blockLength,     \
                                                          const Zvks64fc* pTwiddles, int, int strip) { \
    outer::passes<fft::Dir::forward>(reinterpret_cast<double*>(pData), n, blockLength,                 \
                                     reinterpret_cast<const double*>(pTwiddles), strip);               \
  }                                                                                                    \
  extern "C" void prefix##ownzvks_cFftInvOuterPasses_64fc(Zvks64fc* pData, int n, int blockLength,     \
                                                          const Zvks64fc* pTwiddles, int, int strip) { \
    outer::passes<fft::Dir::inverse>(reinterpret_cast<double*>(pData), n, blockLength,                 \
                                     reinterpret_cast<const double*>(pTwiddles), strip);               \
  }

ZVKS_OUTER_PASSES()
ZVKS_OUTER_PASSES(n8_)
ZVKS_OUTER_PASSES(e9_)
