#include "core/modules/sequencers/StepRun.h"

#include <gtest/gtest.h>

using core::modules::sequencers::planStepRun;

// Regression: at 48 kHz and 120 BPM a block from sample 47616 (position 1.984) reached
// position 2.0 one sample late, because 1.984 + 384 / 24000 rounds to just below 2.0.
// The step must begin at the same absolute sample whatever the block boundaries are.
TEST(StepRun, StepBeginsOnItsBoundaryWhateverTheBlockStart)
{
    for (int blockSize : {1, 250, 512, 1000})
    {
        const std::int64_t boundary = 48000; // position 2.0, sixteenth 8
        const std::int64_t blockStart = boundary / blockSize * blockSize;
        // The position as a host reports it: seconds times beats per second.
        const double ppq = static_cast<double>(blockStart) / 48000.0 * 120.0 / 60.0;
        const auto run = planStepRun(blockSize, ppq, 120.0, 48000.0, true);
        ASSERT_TRUE(run.has_value());

        const int offset = static_cast<int>(boundary - blockStart);
        EXPECT_EQ(run->sixteenthAt(offset), 8) << blockSize;
        if (offset > 0)
        {
            EXPECT_EQ(run->sixteenthAt(offset - 1), 7) << blockSize;
        }
    }
}
