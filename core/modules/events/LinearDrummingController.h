#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace core::modules::events
{

// Keeps voices from playing on top of each other. Notes of several voices within 64
// samples of each other are reduced to those of the highest-priority voice (priority 0 is
// the highest), and every surviving note silences the voices of lower priority for one
// grid length. Windows are kept in absolute samples, so a window opened late in one block
// still silences notes early in the next. Audio thread only.
template <int N>
class LinearDrummingController
{
    static_assert(N > 0);

public:
    // One note collected during the block. Notes with a voice outside 0..N-1 are left
    // alone by every step.
    struct PendingNote
    {
        std::int32_t voice = 0;
        std::int32_t sampleOffset = 0;
        std::int32_t note = 0;
        std::uint8_t velocity = 0;
        bool suppressed = false;
    };

    // The silencing window of one voice: blockedFrom <= t < blockedUntil while active.
    struct VoiceBlock
    {
        std::int64_t blockedFrom = -1;
        std::int64_t blockedUntil = -1;
        bool active = false;
        std::int32_t blockerVoice = -1;
    };

    static constexpr int numVoices = N;

    // Window lengths in quarter notes for the grid indices "64n" to "4n"; index 5 ("MIN")
    // has a fixed window one sample longer than the grouping distance.
    static constexpr std::array<double, 5> GRID_DURATIONS_QUARTERS{0.0625, 0.125, 0.25, 0.5, 1.0};
    static constexpr int minGridIndex = 5;
    static constexpr int defaultGridIndex = 2;
    static constexpr std::int32_t groupingDistanceSamples = 64;
    static constexpr std::int64_t minWindowSamples = groupingDistanceSamples + 1;
    static constexpr int lowestPriority = N - 1;

    // Room in each scratch list; blocks with more notes than this allocate.
    static constexpr std::size_t reservedNotes = 768;

    LinearDrummingController() { reserveScratch(); }

    // Stores the rate, clears every window and makes sure the scratch lists hold
    // reservedNotes entries without growing.
    void prepare(double newSampleRate)
    {
        sampleRate = newSampleRate;
        clearWindows();
        reserveScratch();
    }

    void clearWindows() noexcept { blocks.fill(VoiceBlock{}); }

    // A grid index from the raw "linear_grid" value: truncated, kept within 0..5, else 2.
    void setGrid(float rawValue) noexcept
    {
        grid = defaultGridIndex;
        if (std::isfinite(rawValue))
        {
            const float index = std::trunc(rawValue);
            if (index >= 0.0f && index <= static_cast<float>(minGridIndex))
                grid = static_cast<std::int32_t>(index);
        }
    }

    // A priority from a raw "linear_priority_" value: truncated and clamped to 0..N-1;
    // a non-finite value counts as missing (0). A voice outside 0..N-1 is ignored.
    void setPriority(int voice, float rawValue) noexcept
    {
        if (!isVoice(voice))
            return;
        std::int32_t priority = 0;
        if (std::isfinite(rawValue))
        {
            const float clamped =
                std::fmin(std::fmax(std::trunc(rawValue), 0.0f), static_cast<float>(lowestPriority));
            priority = static_cast<std::int32_t>(clamped);
        }
        priorities[static_cast<std::size_t>(voice)] = priority;
    }

    std::int32_t getGrid() const noexcept { return grid; }
    std::int32_t getPriority(int voice) const noexcept
    {
        return isVoice(voice) ? priorities[static_cast<std::size_t>(voice)] : 0;
    }
    double getSampleRate() const noexcept { return sampleRate; }

    // The window of a voice as the last process() left it; an empty window outside 0..N-1.
    VoiceBlock getVoiceBlock(int voice) const noexcept
    {
        return isVoice(voice) ? blocks[static_cast<std::size_t>(voice)] : VoiceBlock{};
    }

    // Window length in samples for the current grid at the given tempo. A tempo that is
    // not finite or not above 0 counts as 120 BPM.
    std::int64_t windowSamples(double bpm) const noexcept
    {
        if (grid == minGridIndex)
            return minWindowSamples;
        const auto index =
            static_cast<std::size_t>(grid >= 0 && grid < minGridIndex ? grid : defaultGridIndex);
        const double secondsPerQuarter = std::isfinite(bpm) && bpm > 0.0 ? 60.0 / bpm : 0.5;
        const double length = std::trunc(GRID_DURATIONS_QUARTERS[index] * secondsPerQuarter * sampleRate);
        // Keeps the window arithmetic inside 64 bits however slowly a host's tempo crawls.
        if (!(length < maxWindowSamples))
            return static_cast<std::int64_t>(maxWindowSamples);
        return length > 0.0 ? static_cast<std::int64_t>(length) : 0;
    }

    // Marks the notes that linear drumming silences. blockStart is the absolute sample of
    // the block's first sample.
    void process(std::span<PendingNote> notes, std::int64_t blockStart, double bpm)
    {
        if (notes.empty())
            return;

        for (auto& block : blocks)
            if (block.active && block.blockedUntil <= blockStart)
                block.active = false;

        sortByOffset(notes);
        const std::int64_t window = windowSamples(bpm);

        for (std::size_t position = 0; position < sortedIndices.size(); ++position)
        {
            PendingNote& head = notes[sortedIndices[position]];
            if (!isVoice(head.voice) || head.suppressed)
                continue;
            const std::int64_t headTime = blockStart + head.sampleOffset;
            if (isBlocked(head.voice, headTime))
            {
                head.suppressed = true;
                continue;
            }

            collectGroup(notes, position, blockStart);
            if (groupIndices.size() >= 2)
                keepOnlyWinners(notes);

            if (!head.suppressed)
                openWindows(head.voice, headTime, headTime + window);
        }
    }

private:
    static constexpr double maxWindowSamples = 9007199254740992.0; // 2^53

    static constexpr bool isVoice(int voice) noexcept { return voice >= 0 && voice < N; }

    void reserveScratch()
    {
        groupIndices.reserve(reservedNotes);
        sortedIndices.reserve(reservedNotes);
    }

    bool isBlocked(int voice, std::int64_t time) const noexcept
    {
        const auto& block = blocks[static_cast<std::size_t>(voice)];
        return block.active && block.blockedFrom <= time && time < block.blockedUntil;
    }

    // Stable insertion sort of the note indices by offset, so notes at one offset keep
    // their collection order; it needs no temporary storage. Each note is placed after
    // every note already sorted whose offset is not later than its own.
    void sortByOffset(std::span<const PendingNote> notes)
    {
        sortedIndices.clear();
        for (std::size_t i = 0; i < notes.size(); ++i)
        {
            const auto place =
                std::upper_bound(sortedIndices.begin(), sortedIndices.end(), notes[i].sampleOffset,
                                 [notes](std::int32_t offset, std::size_t index)
                                 { return offset < notes[index].sampleOffset; });
            sortedIndices.insert(place, i);
        }
    }

    void collectGroup(std::span<PendingNote> notes, std::size_t headPosition, std::int64_t blockStart)
    {
        const std::size_t headIndex = sortedIndices[headPosition];
        const std::int64_t headOffset = notes[headIndex].sampleOffset;
        groupIndices.clear();
        groupIndices.push_back(headIndex);
        for (std::size_t position = headPosition + 1; position < sortedIndices.size(); ++position)
        {
            const std::size_t index = sortedIndices[position];
            PendingNote& note = notes[index];
            if (static_cast<std::int64_t>(note.sampleOffset) - headOffset > groupingDistanceSamples)
                break;
            if (!isVoice(note.voice) || note.suppressed)
                continue;
            if (isBlocked(note.voice, blockStart + note.sampleOffset))
            {
                note.suppressed = true;
                continue;
            }
            groupIndices.push_back(index);
        }
    }

    // Every note of the highest-priority voice present survives, however many there are;
    // the rest are suppressed. The winners are exactly the notes at the group's best
    // priority, so membership is a comparison rather than a search.
    void keepOnlyWinners(std::span<PendingNote> notes) const noexcept
    {
        std::int32_t best = lowestPriority + 1;
        for (const std::size_t index : groupIndices)
            best = std::min(best, priorityOf(notes[index]));
        for (const std::size_t index : groupIndices)
            if (priorityOf(notes[index]) != best)
                notes[index].suppressed = true;
    }

    std::int32_t priorityOf(const PendingNote& note) const noexcept
    {
        return priorities[static_cast<std::size_t>(note.voice)];
    }

    void openWindows(int voice, std::int64_t from, std::int64_t until) noexcept
    {
        const std::int32_t priority = priorities[static_cast<std::size_t>(voice)];
        for (std::size_t w = 0; w < blocks.size(); ++w)
        {
            if (priorities[w] <= priority)
                continue;
            auto& block = blocks[w];
            if (block.active && block.blockedUntil > from)
            {
                if (until > block.blockedUntil)
                {
                    block.blockedUntil = until;
                    block.blockerVoice = voice;
                }
            }
            else
            {
                block = VoiceBlock{from, until, true, voice};
            }
        }
    }

    std::int32_t grid = defaultGridIndex;
    std::array<std::int32_t, N> priorities{};
    std::array<VoiceBlock, N> blocks{};
    double sampleRate = 44100.0;
    std::vector<std::size_t> groupIndices;
    std::vector<std::size_t> sortedIndices;
};

extern template class LinearDrummingController<3>;

} // namespace core::modules::events
