/* zvks.h: the public interface of the Zorva signal-processing primitives.
 *
 * Every primitive is a C function named zvks, the operation, an underscore and the element types, with _Sfs when
 * the integer result is scaled: the exact result is multiplied by 2^-scaleFactor, rounded to nearest with ties to
 * even and saturated to the destination type (a negative scale factor shifts left). Each returns a ZvksStatus:
 * zero on success, a negative error detected before any output is written, or a positive warning after the
 * operation completed. Arguments are checked in a fixed order: pointers, then counts, then codes and parameters.
 */
#ifndef ZVKS_H
#define ZVKS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int ZvksStatus;

enum {
  zvksStsOk = 0,
  zvksStsRelationErr = -5,
  zvksStsLengthErr = -6,
  zvksStsNullPointerErr = -8,
  zvksStsNoMemoryErr = -9,
  zvksStsDivisorZeroErr = -10,
  zvksStsOrderErr = -15,
  zvksStsFlagErr = -16,
  zvksStsContextErr = -17,
  zvksStsNegativeShiftErr = -32,
  zvksStsChannelCountErr = -53,
  zvksStsVlcErr = -127,
  zvksStsWindowShapeErr = -135,
  zvksStsWindowSequenceErr = -144,
  zvksStsBitOffsetErr = -193,
  zvksStsMisalignedWarn = 2,
  zvksStsSqrtNegativeWarn = 3,
  zvksStsDivideByZeroWarn = 6,
  zvksStsLnZeroWarn = 7,
  zvksStsLnNegativeWarn = 8,
  zvksStsCacheQueryUnsupportedWarn = 36,
  zvksStsCacheNotFoundWarn = 37
};

/* Complex elements, real part first. */
typedef struct {
  int16_t re, im;
} Zvks16sc;
typedef struct {
  int32_t re, im;
} Zvks32sc;
typedef struct {
  float re, im;
} Zvks32fc;
typedef struct {
  double re, im;
} Zvks64fc;

#ifdef __cplusplus
}
#endif

/* The primitives, family by family. */
#include "zvks/aac.h"
#include "zvks/arith.h"
#include "zvks/convert.h"
#include "zvks/core.h"
#include "zvks/divide.h"
#include "zvks/fft32.h"
#include "zvks/fft64.h"
#include "zvks/logarithm.h"
#include "zvks/magnitude.h"
#include "zvks/sqrt.h"
#include "zvks/stats.h"

#endif /* ZVKS_H */
