/*
 * Sets up each GUI test's surroundings: before the test body runs, the update check's address is
 * redirected to a local port nothing listens on, and processors are built with the wrapper type
 * the test asks for.
 */
#include "tests/gui/support/GuiTestBed.h"

#include "core/bindings/update/ManifestRequest.h"

namespace mivo::gui_test
{

// Port 0 lets the system pick a free port, and closing the listener leaves that port unserved.
int closedLoopbackPort()
{
    juce::StreamingSocket socket;
    if (!socket.createListener(0, "127.0.0.1"))
        return 9; // the discard port: nothing serves it on a test machine either
    const int port = socket.getBoundPort();
    socket.close();
    return port;
}

GuiTestBed::GuiTestBed()
{
    const auto config = configFolder();
    config.createDirectory();
    const auto address = "http://127.0.0.1:" + juce::String(closedLoopbackPort()) + "/manifest.json";
    config.getChildFile(core::bindings::update::addressOverrideFileName).replaceWithText(address);
}

GuiTestBed::~GuiTestBed()
{
    // Members are destroyed in reverse order, so without this the processor would go after
    // clockInstalled and webPagesInstalled; resetting it first destroys it while both are still
    // alive.
    processor.reset();
}

KorvelZQRMivoProcessor& GuiTestBed::makeProcessor(Wrapper wrapper)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(wrapper == Wrapper::standalone
                                                     ? juce::AudioProcessor::wrapperType_Standalone
                                                     : juce::AudioProcessor::wrapperType_Undefined);
    processor = std::make_unique<KorvelZQRMivoProcessor>();
    // Resetting the type keeps later processors, even ones built outside the bed, from inheriting
    // the choice.
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return *processor;
}

std::unique_ptr<KorvelZQRMivoEditor> GuiTestBed::openEditor()
{
    if (processor == nullptr)
        makeProcessor();
    return std::unique_ptr<KorvelZQRMivoEditor>(
        dynamic_cast<KorvelZQRMivoEditor*>(processor->createEditor()));
}

} // namespace mivo::gui_test
