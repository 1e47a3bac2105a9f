/* conversions.h: the conversion kernels that the float path wraps come from the conversion family. */
#ifndef ZVKS_FFT32_CONVERSIONS_H
#define ZVKS_FFT32_CONVERSIONS_H

#include "convert/convert.h"

#endif
