#pragma once

#include "core/modules/NoteEvent.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace core::modules::midi
{

// Times every note the instrument plays. Notes wait in a bounded table until their start
// and sound until their end; each block, `advance` emits every start and end that falls
// inside the block, in time order and with its offset in the block, to a sink that turns
// them into MIDI. Time is an absolute sample count that only `advance` moves forward.
//
// Not thread-safe. Storage for `capacity` rows is reserved on construction, so no call
// allocates afterwards. Per block: any number of `noteOn` and `release` calls with offsets
// inside the block, then exactly one `advance` with the block's length.
class NoteScheduler
{
public:
    static constexpr int numKinds = 8;
    static constexpr std::int64_t defaultMaxHoldSamples = 1048576;

    // Results of `noteOn`.
    static constexpr int startedNow = 0;
    static constexpr int storedPending = 1;
    static constexpr int mergedIntoSounding = 2;
    static constexpr int tableFull = 3;
    static constexpr int invalidRequest = 4;

    struct NoteRequest
    {
        std::uint8_t kind = 0; // 0..numKinds-1, selects the policy
        std::int32_t voice = 0;
        std::int8_t note = 0;      // negative is invalid
        std::uint8_t velocity = 0; // 0 is invalid
        std::int32_t sampleOffset = 0;
        std::int64_t delaySamples = 0;  // below 1: start now
        std::int64_t lengthSamples = 0; // below 1: the note ends where it starts
        std::int32_t source = 0;        // producer id, compared by the re-trigger rules
        std::int32_t tag = 0;           // carried along, matched by NoteSelector
        std::int64_t channel = 0;       // 1-based MIDI channel
    };

    enum State : std::int32_t
    {
        Pending = 0,  // waiting for its start
        Sounding = 1, // note-on sent
        Held = 2,     // note-off sent, the sink asked to keep the row
    };

    struct Entry
    {
        std::uint8_t kind = 0;
        std::int32_t voice = 0;
        std::int8_t note = 0;
        std::uint8_t velocity = 0;
        std::int32_t source = 0;
        std::int32_t tag = 0;
        std::int64_t channel = 0; // for a started note, as the sink left it in the note-on
        std::int64_t startSample = 0;
        std::int64_t endSample = 0; // for a Held row, the moment it was held
        State state = Pending;
    };

    struct KindPolicy
    {
        // 0: a new start ends every other sounding copy of the note first.
        // 1: copies may overlap; a copy's note-off waits until no other copy sounds.
        int allowOverlap = 0;
        // 1: a start on exactly the sample of a sounding copy from another source merges
        // into it (only when allowOverlap is 0).
        int otherSourcePolicy = 0;
        // 1: the same merge for a copy from the same source.
        int sameSourcePolicy = 0;
    };

    struct NoteSchedulerConfig
    {
        std::array<KindPolicy, numKinds> perKind{};
        std::int64_t maxHoldSamples = defaultMaxHoldSamples; // a Held row lives this long
    };

    // Filter of `release`; a default-built selector matches every row.
    struct NoteSelector
    {
        static constexpr std::int32_t anyId = std::numeric_limits<std::int32_t>::min();

        std::int32_t kind = -1;  // negative: any
        std::int64_t voice = -1; // negative: any
        std::int32_t note = -1;  // negative: any
        std::int32_t source = anyId;
        std::int32_t tag = anyId;
    };

    // Receives the scheduler's events. It must not call back into the scheduler.
    class NoteSink
    {
    public:
        static constexpr int keepAsHeld = 1;

        // The sink may change the event's channel; the note's note-off will carry it.
        virtual void noteOn(NoteEvent& event) = 0;
        // Returning keepAsHeld keeps the row as Held until the hold time has passed.
        virtual int noteOff(const NoteEvent& event) = 0;

    protected:
        ~NoteSink() = default;
    };

    // A capacity below 2 becomes 1.
    explicit NoteScheduler(int capacity);

    // Rows already in the table keep what they were started with.
    void setConfig(const NoteSchedulerConfig& newConfig);
    const NoteSchedulerConfig& getConfig() const { return config; }

    int noteOn(const NoteRequest& request, NoteSink& sink);

    // Emits everything due before the end of a block of numSamples (negative counts as 0)
    // and moves the clock to that end.
    void advance(int numSamples, NoteSink& sink);

    // Ends every matching row that has started (at sampleOffset) and drops every matching
    // row that has not; returns how many rows were removed.
    int release(const NoteSelector& selector, int sampleOffset, NoteSink& sink);

    int getCapacity() const { return capacity; }
    std::int64_t getNowSample() const { return nowSample; }
    const std::vector<Entry>& getEntries() const { return table; }

private:
    int startNote(const NoteRequest& request, std::int64_t startSample, int sampleOffset,
                  NoteEvent::Reason reason, NoteSink& sink);
    bool releaseEntry(std::size_t index, int sampleOffset, NoteEvent::Reason reason, NoteSink& sink);
    void endMatchingCopies(const NoteRequest& request, bool sameSourceOnly, int sampleOffset,
                           NoteEvent::Reason reason, NoteSink& sink);
    bool anotherCopySounds(std::size_t index) const;
    bool isFull() const { return table.size() >= static_cast<std::size_t>(capacity); }

    std::vector<Entry> table; // insertion order; removal keeps the order of the rest
    NoteSchedulerConfig config;
    int capacity;
    std::int64_t nowSample = 0;
};

} // namespace core::modules::midi
