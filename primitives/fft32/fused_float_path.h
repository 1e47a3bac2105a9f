// fused_float_path.h: the float path of the 16-bit real FFT without its conversion passes over memory.
//
// The separate steps widen the N samples into the work buffer, transform them there, and narrow the N + 2 floats
// into the destination. Where this level's kernels allow it, the fused path widens the samples as the first pass
// of the complex transform gathers them, and narrows the spectrum as the split step produces it, with the same
// operations on the same values: its results, and the control word it leaves, are those of the separate steps.
#pragma once

#include <cstdint>
#include <optional>

#include "common/variant.h"
#include "fft32/spec.h"

namespace ZVKS_NS {

// The narrowing's factor 2^-scaleFactor when the fused path gives the separate steps' results for this call,
// nothing otherwise. It needs the mid-order kernel of the base level, the rounding field at nearest (the narrowing
// would set it), a factor that is neither 0 nor infinite, and spectrum values that cannot leave the 32-bit range of
// the narrowing's conversion (which would raise the invalid-operation flag, and the narrowing would then hand back
// the control word of its entry).
std::optional<float> fusedNarrowingFactor(const int16_t* src, const ZvksFftSpecReal_32f* inner, int scaleFactor);

// The N + 2 spectrum values of the N = 2^order samples into dst, through w (4N + 8 bytes, 32-byte aligned), with
// the factor that fusedNarrowingFactor gave.
void fusedFloatPath(const int16_t* src, int16_t* dst, const ZvksFftSpecReal_32f* inner, int scaleFactor, float factor,
                    float* w);

}  // namespace ZVKS_NS
