/* zvks/convert.h: conversion between integer widths. */
#ifndef ZVKS_CONVERT_PUBLIC_H
#define ZVKS_CONVERT_PUBLIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* pDst[i] = pSrc[i] * 2^-scaleFactor, rounded to nearest with ties to even and saturated to -32768..32767.
 * Scale factors above 31 act as 31 (a magnitude above 2^30 then still gives 1 or -1); a negative scale factor
 * saturates first and then shifts left with saturation. zvksStsNullPointerErr for a null pointer, then
 * zvksStsLengthErr for len < 1; nothing is written on an error. Source and destination must not overlap. */
ZvksStatus zvksConvert_32s16s_Sfs(const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor);

#ifdef __cplusplus
}
#endif

#endif
