// The psychoacoustic partition rows of the twelve rates, in the order of the sampling-frequency table.
#pragma once

#include "state.h"

namespace aaczenc {
extern const PartitionTable kLongPartitionRows[kSampleRateCount];
extern const PartitionTable kShortPartitionRows[kSampleRateCount];
}  // namespace aaczenc
