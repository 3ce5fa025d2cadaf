#pragma once

#include "core/modules/midi/NoteScheduler.h"

class KorvelZQRMivoProcessor;

// Writes the note scheduler's events as MIDI into the buffer of the block the processor is
// working on. Outside a block (no buffer set) events are dropped; the scheduler's table
// moves on regardless. Known to the processor as KorvelZQRMivoProcessor::MivoNoteSink.
class MivoNoteSink final : public core::modules::midi::NoteScheduler::NoteSink
{
public:
    explicit MivoNoteSink(KorvelZQRMivoProcessor& owner) noexcept
        : processor(&owner)
    {
    }

    // Both encode by the event's type, whichever of them is called.
    void noteOn(core::modules::NoteEvent& event) override;
    // Never asks the scheduler to hold a row.
    int noteOff(const core::modules::NoteEvent& event) override;

private:
    void write(const core::modules::NoteEvent& event) const;

    KorvelZQRMivoProcessor* processor;
};
