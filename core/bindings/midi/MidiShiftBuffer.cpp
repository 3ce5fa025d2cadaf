/*
 * Queues notes against a running sample counter. handOver stamps each message with the counter,
 * its offset and a non-negative delay built from the shift table and a Gaussian humanize draw.
 * prune bounds the queue by age and count, and drain emits what falls inside the block before
 * advancing the counter. prune relies on earliestDue to skip its pass. prune, removeFront and
 * flush send out only note-offs.
 */
#include "core/bindings/midi/MidiShiftBuffer.h"

#include "core/modules/SeedSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace core::bindings::midi
{

namespace
{
constexpr double ppqResolution = 1920.0;
constexpr float nearCentre = 0.05f;
constexpr float humanizeOff = 0.05f;
constexpr float minInterpolatedFraction = 0.001f;
constexpr double humanizeQuarterFraction = 0.125; // one deviation at full humanize: a 32nd

std::array<std::int32_t, MidiShiftBuffer::delayTableSize> makeDelayTable()
{
    std::array<std::int32_t, MidiShiftBuffer::delayTableSize> table{};
    // Entry i holds 15 * (i + 1): 15 ppq for shift 64, up to 945 for shift 126.
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::int32_t>(15 * (i + 1));
    return table;
}

bool isNoteOff(const juce::MidiMessage& message)
{
    // With true, a note-on of velocity 0 also counts as a note-off.
    return message.isNoteOff(true);
}
} // namespace

const std::array<std::int32_t, MidiShiftBuffer::delayTableSize> MidiShiftBuffer::delayPpqTable =
    makeDelayTable();

MidiShiftBuffer::MidiShiftBuffer(double initialSampleRate)
    : sampleRate(initialSampleRate)
    , rng(core::modules::drawSeed())
{
    // One over the cap: a hand-over may add an entry before its prune trims the list.
    if (events.capacity() <= maxEvents)
        events.reserve(maxEvents + 1);
}

void MidiShiftBuffer::setShift(float newShift) noexcept
{
    shift = std::clamp(newShift, 0.0f, maxShift);
}

void MidiShiftBuffer::setHumanize(float newHumanize) noexcept
{
    humanize = std::clamp(newHumanize, 0.0f, maxHumanize);
}

double MidiShiftBuffer::samplesPerQuarter() const noexcept
{
    // A tempo that is zero, negative or not finite falls back to 120; at 48000 Hz and 120 bpm, a
    // quarter is 24000 samples.
    const double tempo = std::isfinite(bpm) && bpm > 0.0 ? bpm : defaultBpm;
    return sampleRate * 60.0 / tempo;
}

std::int64_t MidiShiftBuffer::delaySamples() const noexcept
{
    const float s = std::clamp(shift, 0.0f, maxShift);
    // Below the centre nothing is delayed here, and within 0.05 of the centre nothing is delayed
    // either.
    if (s < centreShift || std::abs(s - centreShift) < nearCentre)
        return 0;

    const int whole = static_cast<int>(s);
    // Whole settings below 64 read entry 0. Example: 64.5 gives 15 + 0.5 * (30 - 15) = 22.5 ppq,
    // which at 24000 samples a quarter is 24000 * 22.5 / 1920 = 281 samples after truncation.
    const int index = whole < 64 ? 0 : std::min(whole, 126) - 64;
    float value = static_cast<float>(delayPpqTable[static_cast<std::size_t>(index)]);
    const float fraction = s - std::floor(s);
    if (index < delayTableSize - 1 && fraction >= minInterpolatedFraction)
        value = value +
                fraction * (static_cast<float>(delayPpqTable[static_cast<std::size_t>(index + 1)]) - value);

    return static_cast<std::int64_t>(samplesPerQuarter() * value / ppqResolution);
}

float MidiShiftBuffer::nextUniformSigned()
{
    constexpr float twoToMinus32 = 2.3283064365386963e-10f;
    // rng() spans 32 bits, so scaling by 2^-32 maps it to about 0 to 1, and the result to about -1
    // to 1.
    return 2.0f * (static_cast<float>(rng()) * twoToMinus32) - 1.0f;
}

float MidiShiftBuffer::nextNormal()
{
    if (hasSavedNormal)
    {
        hasSavedNormal = false;
        return savedNormal;
    }

    float u = 0.0f;
    float w = 0.0f;
    float q = 0.0f;
    do
    {
        u = nextUniformSigned();
        w = nextUniformSigned();
        q = u * u + w * w;
    } while (q > 1.0f || q == 0.0f);

    const float f = std::sqrt(-2.0f * std::log(q) / q);
    savedNormal = w * f;
    hasSavedNormal = true;
    return u * f;
}

std::int64_t MidiShiftBuffer::humanizeSamples()
{
    // Below 0.05 no draw is made, so the generator and the saved second value stay untouched.
    if (humanize < humanizeOff)
        return 0;
    const float g = nextNormal();
    // One standard deviation is a 32nd note at full humanize: at 24000 samples a quarter and
    // humanize 127, that is 3000 samples.
    return static_cast<std::int64_t>(g * (humanize / maxHumanize) *
                                     (samplesPerQuarter() * humanizeQuarterFraction));
}

void MidiShiftBuffer::handOver(int status, int note, int velocity, int sampleOffset, int channel)
{
    const std::int64_t delay = delaySamples();
    const std::int64_t humanized = humanizeSamples();
    const std::int64_t dueSample =
        sampleCounter + sampleOffset + std::max<std::int64_t>(0, delay + humanized);
    events.push_back({juce::MidiMessage(status, note, velocity), dueSample, channel});
    earliestDue = std::min(earliestDue, dueSample);
}

void MidiShiftBuffer::prune(juce::MidiBuffer& midi)
{
    const std::int64_t limit = sampleCounter - maxAgeSamples;
    // Skipped when nothing lies more than maxAgeSamples behind the counter; otherwise the list is
    // compacted in place, keeping order, and earliestDue is rebuilt from the survivors.
    if (earliestDue < limit)
    {
        earliestDue = std::numeric_limits<std::int64_t>::max();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < events.size(); ++i)
        {
            if (events[i].dueSample < limit)
            {
                if (isNoteOff(events[i].message))
                    midi.addEvent(events[i].message, 0);
                continue;
            }
            earliestDue = std::min(earliestDue, events[i].dueSample);
            if (kept != i)
                events[kept] = std::move(events[i]);
            ++kept;
        }
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(kept), events.end());
    }

    // Trims to maxEvents from the front, where the earliest handed-over entries sit; earliestDue
    // needs no update, since removing entries can only raise the true minimum.
    if (events.size() > maxEvents)
        removeFront(events.size() - maxEvents, midi);
}

void MidiShiftBuffer::removeFront(std::size_t count, juce::MidiBuffer& midi)
{
    for (std::size_t i = 0; i < count; ++i)
        if (isNoteOff(events[i].message))
            midi.addEvent(events[i].message, 0);
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(count));
}

void MidiShiftBuffer::drain(juce::MidiBuffer& shifted, int numSamples)
{
    const std::int64_t blockEnd = sampleCounter + numSamples;
    earliestDue = std::numeric_limits<std::int64_t>::max();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        const std::int64_t due = events[i].dueSample;
        if (due >= sampleCounter && due < blockEnd)
        {
            // Example: with the counter at 1000 and a block of 512, an entry due at 1200 goes out
            // at offset 200, while one due at 1512 waits for the next block.
            const auto offset = std::clamp<std::int64_t>(due - sampleCounter, 0, std::max(numSamples - 1, 0));
            shifted.addEvent(events[i].message, static_cast<int>(offset));
            continue;
        }
        // Entries already behind the counter are dropped here without being sent, note-offs
        // included.
        if (due < sampleCounter)
            continue;
        earliestDue = std::min(earliestDue, due);
        if (kept != i)
            events[kept] = std::move(events[i]);
        ++kept;
    }
    events.erase(events.begin() + static_cast<std::ptrdiff_t>(kept), events.end());
    sampleCounter = blockEnd;
}

void MidiShiftBuffer::flush(juce::MidiBuffer& midi)
{
    for (const auto& event : events)
        if (isNoteOff(event.message))
            midi.addEvent(event.message, 0);
    events.clear();
    earliestDue = std::numeric_limits<std::int64_t>::max();
}

} // namespace core::bindings::midi
