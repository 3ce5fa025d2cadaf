/*
 * Keeps every note in one table of Pending, Sounding and Held rows. noteOn starts a note at once
 * or stores it as Pending; advance purges stale Held rows, then emits every start and end due
 * before the block's end, earliest first; release ends or drops rows picked by a selector. Every
 * start passes through startNote, which merges into or ends older copies first, and every end
 * passes through releaseEntry, which lets the sink keep a row as Held. Each push is preceded by a
 * fullness test, so the table never holds more than capacity rows.
 */
#include "core/modules/midi/NoteScheduler.h"

#include <algorithm>
#include <tuple>

namespace core::modules::midi
{

namespace
{
// Request fields are caller-chosen 64-bit counts: a huge delay or length must give a note
// that never comes due, not a wrapped (and undefined) time.
std::int64_t addSaturated(std::int64_t a, std::int64_t b)
{
    // For example, a start at sample 1000 with the largest int64 delay saturates to the largest
    // value, which is never below blockEnd, so advance never picks that row.
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

std::int64_t subtractSaturated(std::int64_t a, std::int64_t b)
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return difference;
}

// The fields a note carries unchanged from request to table row to event, as references:
// the three types declare them alike, so assigning one tie to another copies them plainly.
template <typename Note>
auto scheduledNoteFields(Note& note)
{
    return std::tie(note.kind, note.voice, note.note, note.velocity, note.source, note.tag, note.channel);
}

template <typename Row>
bool isSameNote(const Row& a, const NoteScheduler::Entry& b)
{
    return a.kind == b.kind && a.voice == b.voice && a.note == b.note;
}

bool matches(std::int64_t selected, std::int64_t value)
{
    return selected < 0 || selected == value;
}

bool matchesId(std::int32_t selected, std::int32_t value)
{
    return selected == NoteScheduler::NoteSelector::anyId || selected == value;
}
} // namespace

NoteScheduler::NoteScheduler(int requestedCapacity)
    : capacity(requestedCapacity < 2 ? 1 : requestedCapacity)
{
    table.reserve(static_cast<std::size_t>(capacity));
}

void NoteScheduler::setConfig(const NoteSchedulerConfig& newConfig)
{
    config = newConfig;
}

int NoteScheduler::noteOn(const NoteRequest& request, NoteSink& sink)
{
    if (request.velocity == 0 || request.note < 0 || request.kind >= numKinds)
        return invalidRequest;

    // A delay below 1 starts the note at its own offset in the current block even when the table
    // is full, since startNote tests fullness only after ending older copies, which may free room.
    if (request.delaySamples < 1)
        return startNote(request, nowSample + request.sampleOffset, request.sampleOffset,
                         NoteEvent::Immediate, sink);

    if (isFull())
        return tableFull;

    Entry row;
    scheduledNoteFields(row) = scheduledNoteFields(request);
    // For example, now 48000, offset 10, delay 500 and length 200 give start 48510 and end 48710;
    // a negative length counts as 0, so the note ends where it starts.
    row.startSample = addSaturated(nowSample + request.sampleOffset, request.delaySamples);
    row.endSample = addSaturated(row.startSample, std::max<std::int64_t>(request.lengthSamples, 0));
    row.state = Pending;
    table.push_back(row);
    return storedPending;
}

int NoteScheduler::startNote(const NoteRequest& request, std::int64_t startSample, int sampleOffset,
                             NoteEvent::Reason reason, NoteSink& sink)
{
    const auto& policy = config.perKind[request.kind];
    const auto endSample = addSaturated(startSample, std::max<std::int64_t>(request.lengthSamples, 0));

    // Only a sounding copy of the same kind, voice and note that started on exactly this sample
    // can absorb the start; the merge keeps the later end and sends nothing.
    for (auto& row : table)
    {
        if (row.state != Sounding || !isSameNote(request, row) || row.startSample != startSample)
            continue;
        // A same-source copy merges under sameSourcePolicy, while a copy from another source
        // merges under otherSourcePolicy only when overlap is off, and never when it is on.
        int mergePolicy = 0;
        if (row.source == request.source)
            mergePolicy = policy.sameSourcePolicy;
        else if (policy.allowOverlap == 0)
            mergePolicy = policy.otherSourcePolicy;
        if (mergePolicy == 1)
        {
            row.endSample = std::max(row.endSample, endSample);
            return mergedIntoSounding;
        }
    }

    // Same-source copies are always ended; copies from other sources are ended only when overlap
    // is off, so with overlap on they keep sounding beside the new note.
    endMatchingCopies(request, true, sampleOffset, NoteEvent::RetriggerSameSource, sink);
    if (policy.allowOverlap == 0)
        endMatchingCopies(request, false, sampleOffset, NoteEvent::RetriggerOtherSource, sink);

    if (isFull())
        return tableFull;

    NoteEvent event;
    event.type = NoteEvent::NoteOn;
    event.reason = reason;
    scheduledNoteFields(event) = scheduledNoteFields(request);
    event.sampleOffset = sampleOffset;
    // The note-on goes out before the row is stored, and the row takes the channel the sink left
    // in the event, so its note-off carries that channel.
    sink.noteOn(event);

    // The sink may choose the channel; the row keeps the request's other fields.
    Entry row;
    scheduledNoteFields(row) = scheduledNoteFields(request);
    row.channel = event.channel;
    row.startSample = startSample;
    row.endSample = endSample;
    row.state = Sounding;
    table.push_back(row);
    return startedNow;
}

void NoteScheduler::endMatchingCopies(const NoteRequest& request, bool sameSourceOnly, int sampleOffset,
                                      NoteEvent::Reason reason, NoteSink& sink)
{
    std::size_t index = 0;
    while (index < table.size())
    {
        const auto& row = table[index];
        const bool matchesRequest = row.state == Sounding && isSameNote(request, row) &&
                                    (!sameSourceOnly || row.source == request.source);
        if (matchesRequest && releaseEntry(index, sampleOffset, reason, sink))
            table.erase(table.begin() + static_cast<std::ptrdiff_t>(index));
        else
            ++index;
    }
}

bool NoteScheduler::anotherCopySounds(std::size_t index) const
{
    const auto& row = table[index];
    for (std::size_t other = 0; other < table.size(); ++other)
        if (other != index && table[other].state == Sounding && isSameNote(row, table[other]))
            return true;
    return false;
}

bool NoteScheduler::releaseEntry(std::size_t index, int sampleOffset, NoteEvent::Reason reason,
                                 NoteSink& sink)
{
    auto& row = table[index];
    // With overlap allowed, a sounding copy that is not the last one is dropped without a
    // note-off: returning true lets the caller erase it, and the last copy left sends the
    // note-off.
    if (row.state == Sounding && config.perKind[row.kind].allowOverlap == 1 && anotherCopySounds(index))
        return true;

    NoteEvent event;
    event.type = NoteEvent::NoteOff;
    event.reason = reason;
    scheduledNoteFields(event) = scheduledNoteFields(row);
    event.velocity = 0;
    event.sampleOffset = sampleOffset;

    // A kept row becomes Held and stamps the hold moment in endSample, which advance ages against
    // maxHoldSamples; false tells the caller to leave the row in the table.
    if (sink.noteOff(event) == NoteSink::keepAsHeld)
    {
        row.state = Held;
        row.endSample = nowSample + sampleOffset;
        return false;
    }
    return true;
}

void NoteScheduler::advance(int numSamples, NoteSink& sink)
{
    const auto blockEnd = addSaturated(nowSample, std::max(numSamples, 0));

    std::size_t index = 0;
    while (index < table.size())
    {
        const auto& row = table[index];
        // For example, with maxHoldSamples 1048576 and a row held at sample 1000, the purge comes
        // in the first block whose end is above 1049576, and the row goes whatever the sink
        // answers.
        if (row.state == Held && subtractSaturated(blockEnd, row.endSample) > config.maxHoldSamples)
        {
            releaseEntry(index, 0, NoteEvent::Late, sink);
            table.erase(table.begin() + static_cast<std::ptrdiff_t>(index));
        }
        else
        {
            ++index;
        }
    }

    while (true)
    {
        constexpr auto none = static_cast<std::size_t>(-1);
        std::size_t chosen = none;
        std::int64_t chosenDue = 0;
        bool chosenIsEnd = false;

        // The whole table is rescanned for each event, so a note started in this pass whose end
        // also lies before blockEnd is ended later in the same pass; ties of two ends or two
        // starts go to the earlier row.
        for (std::size_t i = 0; i < table.size(); ++i)
        {
            const auto& row = table[i];
            if (row.state == Held)
                continue;
            const bool isEnd = row.state == Sounding;
            const auto due = isEnd ? row.endSample : row.startSample;
            if (due >= blockEnd)
                continue;
            // Ends go before starts at the same sample, so a repeated note sounds off-then-on.
            if (chosen == none || due < chosenDue || (due == chosenDue && isEnd && !chosenIsEnd))
            {
                chosen = i;
                chosenDue = due;
                chosenIsEnd = isEnd;
            }
        }
        if (chosen == none)
            break;

        // A due sample before nowSample belongs to an earlier block, as with a request given a
        // negative offset; it is sent at offset 0 with reason Late.
        const bool late = chosenDue < nowSample;
        const int offset = late ? 0 : static_cast<int>(chosenDue - nowSample);

        if (chosenIsEnd)
        {
            if (releaseEntry(chosen, offset, late ? NoteEvent::Late : NoteEvent::LengthElapsed, sink))
                table.erase(table.begin() + static_cast<std::ptrdiff_t>(chosen));
            continue;
        }

        // The row is copied before the erase invalidates the reference, and erasing it frees the
        // slot the started row takes, so this start never finds the table full.
        const auto row = table[chosen];
        table.erase(table.begin() + static_cast<std::ptrdiff_t>(chosen));

        NoteRequest request;
        scheduledNoteFields(request) = scheduledNoteFields(row);
        request.sampleOffset = offset;
        request.delaySamples = 0;
        request.lengthSamples = subtractSaturated(row.endSample, row.startSample);
        startNote(request, row.startSample, offset, late ? NoteEvent::Late : NoteEvent::Scheduled, sink);
    }

    nowSample = blockEnd;
}

int NoteScheduler::release(const NoteSelector& selector, int sampleOffset, NoteSink& sink)
{
    int removed = 0;
    std::size_t index = 0;
    while (index < table.size())
    {
        const auto& row = table[index];
        const bool selected = matches(selector.kind, row.kind) && matches(selector.voice, row.voice) &&
                              matches(selector.note, row.note) && matchesId(selector.source, row.source) &&
                              matchesId(selector.tag, row.tag);
        if (!selected)
        {
            ++index;
            continue;
        }
        // Pending rows have sent nothing and are dropped silently; started rows get a Released
        // note-off, and the row is erased whatever the sink answers.
        if (row.state != Pending)
            releaseEntry(index, sampleOffset, NoteEvent::Released, sink);
        table.erase(table.begin() + static_cast<std::ptrdiff_t>(index));
        ++removed;
    }
    return removed;
}

} // namespace core::modules::midi
