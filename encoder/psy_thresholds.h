// The masking thresholds of the psychoacoustic partitions, for the long block and, with the per-band flag, for
// each short block.
#pragma once

#include <cstdint>

#include "state.h"

namespace aaczenc {

// 0.4 in Q15: the unpredictability of the lines whose phase is not predicted.
inline constexpr int16_t kFarUnpredictability = 13107;

// Partition energies eb and masking thresholds T (on the exponent L + 2 E0 - 1, L the partition-width bits and E0
// the exponent of R) of the partitions `part`, from the magnitudes R of `lines` lines and their unpredictability u
// (Q15, not negative), spread by the matrix `spreading` whose rows have the nonzero spans `spans`. Lines from
// `predictedLines` on all have the unpredictability kFarUnpredictability.
void partitionThresholds(const int16_t* R, const int16_t* u, int predictedLines, int lines, const PartitionTable& part,
                         int L, const int16_t* spreading, const SpreadingSpan* spans, int32_t* eb, int32_t* T);

}  // namespace aaczenc
