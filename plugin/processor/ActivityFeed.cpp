// The processor's activity feed: the audio thread's writer and the editor's discard.
#include "plugin/processor/PluginProcessor.h"

void KorvelZQRMivoProcessor::writeActivityEvent(const ActivityEvent& event) noexcept
{
    if (!editorOpen.load())
        return;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    activityFifo.prepareToWrite(1, start1, size1, start2, size2);
    if (size1 + size2 == 0)
    {
        droppedActivityEvents.fetch_add(1);
        return;
    }

    // The slot is filled completely before the write end moves, so the reader never sees
    // half a record.
    activityEvents[static_cast<std::size_t>(size1 > 0 ? start1 : start2)] = event;
    activityFifo.finishedWrite(1);
}

void KorvelZQRMivoProcessor::discardWaitingActivity() noexcept
{
    activityFifo.finishedRead(activityFifo.getNumReady());
}
