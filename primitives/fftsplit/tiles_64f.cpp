// tiles_64f.cpp: the tile moves of split-format doubles, the engine's one tile template at two points a run.
#include "fft/column_passes.h"
#include "fftsplit/internal.h"

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksFftBlockGather_64f_ReIm)(const double* srcRe, const double* srcIm, double* work,
                                                             int64_t stride, int rows, int cols) {
  fft::gatherReImTile(srcRe, srcIm, work, stride, rows, cols);
}

extern "C" void ZVKS_VARIANT(ownzvksFftBlockScatter_64f_ReIm)(double* dstRe, double* dstIm, const double* work,
                                                              int64_t stride, int rows, int cols) {
  fft::scatterReImTile(dstRe, dstIm, work, stride, rows, cols);
}
