/* stats/threshold_kernels.h: threshold kernels of integer, floating-point and complex vectors.
 *
 * Nothing calls them and none checks its arguments: pointers are valid and len is at least 1. pSrc may equal pDst.
 * Integer levels and values come by value in ints (16-bit kernels use the low 16 bits as a signed value);
 * floating-point ones through pointers to single elements, read once before any element. Comparisons of floats
 * are IEEE comparisons, so what a NaN or a signed zero becomes is part of each kernel's rule. Replacement values
 * and elements that stay are written bit for bit.
 */
#ifndef ZVKS_STATS_THRESHOLD_KERNELS_H
#define ZVKS_STATS_THRESHOLD_KERNELS_H

#include <stdint.h>

#include "common/variant.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Elements beyond the level become the level: lowering keeps x < L, raising keeps x > L (so a NaN element, or an
 * element equal to the level, becomes the level). Single precision lowers for flag 1 and raises otherwise; double
 * precision lowers for any nonzero flag. */
ZVKS_DECLARE(void, ownzvksThreshold_32f_Kernel,
             (const float* pLevel, const float* pSrc, float* pDst, int len, int flag));
ZVKS_DECLARE(void, ownzvksThresholdInplace_32f_Kernel, (const float* pLevel, float* pSrcDst, int len, int flag));
ZVKS_DECLARE(void, ownzvksThreshold_64f_Kernel,
             (const double* pLevel, const double* pSrc, double* pDst, int len, int flag));
ZVKS_DECLARE(void, ownzvksThresholdInplace_64f_Kernel, (const double* pLevel, double* pSrcDst, int len, int flag));

/* Complex elements whose magnitude lies above (flag nonzero) or below (flag 0) the level's are scaled to it,
 * keeping their direction; raising turns (0, 0) into (level, 0). The 16-bit parts are rounded down when lowering
 * and up when raising and held at 32767. Elements with a NaN, and every element against a NaN level, stay. */
ZVKS_DECLARE(void, ownzvksThreshold_16sc_Kernel, (int level, const Zvks16sc* pSrc, Zvks16sc* pDst, int len, int flag));
ZVKS_DECLARE(void, ownzvksThreshold_64fc_Kernel,
             (const double* pLevel, const Zvks64fc* pSrc, Zvks64fc* pDst, int len, int flag));

/* Replace-by-value: below-value kernels replace what is not at or above the level (NaNs included), above-value
 * kernels what is above it (NaNs stay). Two-level kernels do both; an element below the lower level takes the
 * below value even when crossed levels put it above the upper level too. In-place double kernels write only the
 * elements they replace. */
ZVKS_DECLARE(void, ownzvksThresholdBelowValue_32f_Kernel,
             (const float* pSrc, float* pDst, int len, const float* pLevel, const float* pValue));
ZVKS_DECLARE(void, ownzvksThresholdAboveValue_32f_Kernel,
             (const float* pSrc, float* pDst, int len, const float* pLevel, const float* pValue));
ZVKS_DECLARE(void, ownzvksThresholdBelowValue_64f_Kernel,
             (const double* pSrc, double* pDst, int len, const double* pLevel, const double* pValue));
ZVKS_DECLARE(void, ownzvksThresholdAboveValue_64f_Kernel,
             (const double* pSrc, double* pDst, int len, const double* pLevel, const double* pValue));
ZVKS_DECLARE(void, ownzvksThresholdBelowValueInplace_64f_Kernel,
             (double* pSrcDst, int len, const double* pLevel, const double* pValue));
ZVKS_DECLARE(void, ownzvksThresholdAboveValueInplace_64f_Kernel,
             (double* pSrcDst, int len, const double* pLevel, const double* pValue));
ZVKS_DECLARE(void, ownzvksThresholdBelowAboveValueInplace_32f_Kernel,
             (float* pSrcDst, int len, const float* pLevelBelow, const float* pValueBelow, const float* pLevelAbove,
              const float* pValueAbove));
ZVKS_DECLARE(void, ownzvksThresholdBelowAboveValue_32f_Kernel,
             (const float* pSrc, float* pDst, int len, const float* pLevelBelow, const float* pValueBelow,
              const float* pLevelAbove, const float* pValueAbove));
ZVKS_DECLARE(void, ownzvksThresholdBelowAboveValueInplace_64f_Kernel,
             (double* pSrcDst, int len, const double* pLevelBelow, const double* pValueBelow, const double* pLevelAbove,
              const double* pValueAbove));
ZVKS_DECLARE(void, ownzvksThresholdBelowAboveValue_64f_Kernel,
             (const double* pSrc, double* pDst, int len, const double* pLevelBelow, const double* pValueBelow,
              const double* pLevelAbove, const double* pValueAbove));

/* Replace-by-value on the magnitude of complex elements: below replaces S < L2, above replaces what is not
 * S <= L2 (S the squared magnitude, exact for 16-bit parts, L2 the level squared). In-place kernels write only the
 * elements they replace. */
ZVKS_DECLARE(void, ownzvksThresholdBelowValue_16sc_Kernel,
             (const Zvks16sc* pSrc, Zvks16sc* pDst, int len, int level, const Zvks16sc* pValue));
ZVKS_DECLARE(void, ownzvksThresholdAboveValue_16sc_Kernel,
             (const Zvks16sc* pSrc, Zvks16sc* pDst, int len, int level, const Zvks16sc* pValue));
ZVKS_DECLARE(void, ownzvksThresholdBelowValue_32fc_Kernel,
             (const Zvks32fc* pSrc, Zvks32fc* pDst, int len, const float* pLevel, const Zvks32fc* pValue));
ZVKS_DECLARE(void, ownzvksThresholdAboveValue_32fc_Kernel,
             (const Zvks32fc* pSrc, Zvks32fc* pDst, int len, const float* pLevel, const Zvks32fc* pValue));
ZVKS_DECLARE(void, ownzvksThresholdBelowValueInplace_64fc_Kernel,
             (Zvks64fc * pSrcDst, int len, const double* pLevel, const Zvks64fc* pValue));
ZVKS_DECLARE(void, ownzvksThresholdBelowValue_64fc_Kernel,
             (const Zvks64fc* pSrc, Zvks64fc* pDst, int len, const double* pLevel, const Zvks64fc* pValue));
ZVKS_DECLARE(void, ownzvksThresholdAboveValueInplace_64fc_Kernel,
             (Zvks64fc * pSrcDst, int len, const double* pLevel, const Zvks64fc* pValue));
ZVKS_DECLARE(void, ownzvksThresholdAboveValue_64fc_Kernel,
             (const Zvks64fc* pSrc, Zvks64fc* pDst, int len, const double* pLevel, const Zvks64fc* pValue));

/* Single-precision magnitude threshold of complex elements, with factors from a reciprocal square-root estimate
 * and one Newton step (relative error about 2^-21). Flag 1 lowers the elements above the level's magnitude, any
 * other flag raises those below it, (0, 0) becoming (|level|, 0). The level's magnitude counts, and elements that
 * do not cross it stay exactly as they are. The in-place kernel writes only groups that change. */
ZVKS_DECLARE(void, ownzvksThresholdInplace_32fc_Kernel, (const float* pLevel, Zvks32fc* pSrcDst, int len, int flag));
ZVKS_DECLARE(void, ownzvksThreshold_32fc_Kernel,
             (const float* pLevel, const Zvks32fc* pSrc, Zvks32fc* pDst, int len, int flag));

/* The constants of a call and the group of up to four elements that the steps of those kernels work on. */
typedef struct {
  float level;       /* the level's magnitude */
  float half;        /* 0.5 x level */
  float levelSquare; /* level x level */
} ZvksMagnitudeLevel32f;

typedef struct {
  Zvks32fc element[4];
  float square[4]; /* squared magnitudes */
  int marked[4];   /* the elements that cross the level */
  int count;       /* 1 to 4 */
} ZvksMagnitudeGroup32fc;

/* Forms the squared magnitudes and marks the group for lowering or raising; scales it (through the zero step
 * when raising) if anything is marked, which they return. */
ZVKS_DECLARE(int, ownzvksThresholdLowerStep_32fc,
             (ZvksMagnitudeGroup32fc * pGroup, const ZvksMagnitudeLevel32f* pLevel));
ZVKS_DECLARE(int, ownzvksThresholdRaiseStep_32fc,
             (ZvksMagnitudeGroup32fc * pGroup, const ZvksMagnitudeLevel32f* pLevel));
/* Marked elements (0, 0) take the level as their real part and leave the marks; then the scale step. */
ZVKS_DECLARE(void, ownzvksThresholdZeroStep_32fc,
             (ZvksMagnitudeGroup32fc * pGroup, const ZvksMagnitudeLevel32f* pLevel));
/* Multiplies each marked element by level / sqrt(its squared magnitude). */
ZVKS_DECLARE(void, ownzvksThresholdScaleStep_32fc,
             (ZvksMagnitudeGroup32fc * pGroup, const ZvksMagnitudeLevel32f* pLevel));

/* 32-bit replace-by-level with the direction built in: Below raises to the level, Above lowers to it. In-place
 * kernels write only the elements they change. */
ZVKS_DECLARE(void, ownzvksThresholdBelowInplace_32s_Kernel, (int32_t * pSrcDst, int len, int level));
ZVKS_DECLARE(void, ownzvksThresholdBelow_32s_Kernel, (const int32_t* pSrc, int32_t* pDst, int len, int level));
ZVKS_DECLARE(void, ownzvksThresholdAboveInplace_32s_Kernel, (int32_t * pSrcDst, int len, int level));
ZVKS_DECLARE(void, ownzvksThresholdAbove_32s_Kernel, (const int32_t* pSrc, int32_t* pDst, int len, int level));

/* Integer replace-by-value, strict comparisons; with two levels an element below the lower one takes the below
 * value even when crossed levels put it above the upper one too. The in-place 32-bit kernel writes only the
 * elements it replaces. */
ZVKS_DECLARE(void, ownzvksThresholdBelowValue_16s_Kernel,
             (const int16_t* pSrc, int16_t* pDst, int len, int level, int value));
ZVKS_DECLARE(void, ownzvksThresholdAboveValue_16s_Kernel,
             (const int16_t* pSrc, int16_t* pDst, int len, int level, int value));
ZVKS_DECLARE(void, ownzvksThresholdBelowAboveValueInplace_16s_Kernel,
             (int16_t * pSrcDst, int len, int levelBelow, int valueBelow, int levelAbove, int valueAbove));
ZVKS_DECLARE(void, ownzvksThresholdBelowAboveValue_16s_Kernel,
             (const int16_t* pSrc, int16_t* pDst, int len, int levelBelow, int valueBelow, int levelAbove,
              int valueAbove));
ZVKS_DECLARE(void, ownzvksThresholdBelowAboveValueInplace_32s_Kernel,
             (int32_t * pSrcDst, int len, int levelBelow, int valueBelow, int levelAbove, int valueAbove));
ZVKS_DECLARE(void, ownzvksThresholdBelowAboveValue_32s_Kernel,
             (const int32_t* pSrc, int32_t* pDst, int len, int levelBelow, int valueBelow, int levelAbove,
              int valueAbove));

/* Magnitude against the level, sign kept. Above-magnitude kernels limit: min(x, L) then max(that, -L), so a
 * negative level turns every element into -L (integers wrapping) and a NaN element becomes L. Below-magnitude
 * kernels raise magnitudes under L to L; for integers a level of 0 or below changes nothing, for floats the
 * result is max(|x|, L) with x's sign bit. */
ZVKS_DECLARE(void, ownzvksThresholdAboveMagnitude_16s_Kernel, (const int16_t* pSrc, int16_t* pDst, int len, int level));
ZVKS_DECLARE(void, ownzvksThresholdAboveMagnitude_32s_Kernel, (const int32_t* pSrc, int32_t* pDst, int len, int level));
ZVKS_DECLARE(void, ownzvksThresholdAboveMagnitude_32f_Kernel,
             (const float* pSrc, float* pDst, int len, const float* pLevel));
ZVKS_DECLARE(void, ownzvksThresholdAboveMagnitude_64f_Kernel,
             (const double* pSrc, double* pDst, int len, const double* pLevel));
ZVKS_DECLARE(void, ownzvksThresholdBelowMagnitude_16s_Kernel, (const int16_t* pSrc, int16_t* pDst, int len, int level));
ZVKS_DECLARE(void, ownzvksThresholdBelowMagnitude_32s_Kernel, (const int32_t* pSrc, int32_t* pDst, int len, int level));
ZVKS_DECLARE(void, ownzvksThresholdBelowMagnitude_32f_Kernel,
             (const float* pSrc, float* pDst, int len, const float* pLevel));
ZVKS_DECLARE(void, ownzvksThresholdBelowMagnitude_64f_Kernel,
             (const double* pSrc, double* pDst, int len, const double* pLevel));

#ifdef __cplusplus
}
#endif

#endif
