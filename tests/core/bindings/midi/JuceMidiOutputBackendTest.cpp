#include "core/bindings/midi/JuceMidiOutputBackend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

using core::bindings::midi::JuceMidiOutputBackend;

namespace
{

// Sends the process's standard output and error into a file while it lives.
class CapturedConsole
{
public:
    CapturedConsole()
        : file(juce::File::createTempFile("console"))
    {
        std::fflush(stdout);
        std::fflush(stderr);
        savedOut = ::dup(STDOUT_FILENO);
        savedErr = ::dup(STDERR_FILENO);
        capture = std::fopen(file.getFullPathName().toRawUTF8(), "w");
        ::dup2(::fileno(capture), STDOUT_FILENO);
        ::dup2(::fileno(capture), STDERR_FILENO);
    }

    ~CapturedConsole()
    {
        restore();
        file.deleteFile();
    }

    juce::String text()
    {
        restore();
        return file.loadFileAsString();
    }

private:
    void restore()
    {
        if (capture == nullptr)
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(savedOut, STDOUT_FILENO);
        ::dup2(savedErr, STDERR_FILENO);
        ::close(savedOut);
        ::close(savedErr);
        std::fclose(capture);
        capture = nullptr;
    }

    juce::File file;
    int savedOut = -1;
    int savedErr = -1;
    std::FILE* capture = nullptr;
};

} // namespace

// The build and test machines have no sequencer; a desktop may have one, so the missing
// sequencer is named here rather than taken from the machine.
TEST(JuceMidiOutputBackend, WithoutASequencerThereIsNothingAndNothingIsPrinted)
{
    JuceMidiOutputBackend backend("/nonexistent/snd/seq");
    CapturedConsole console;

    EXPECT_TRUE(backend.getAvailableDevices().isEmpty());
    EXPECT_EQ(backend.createVirtualPort("ZQR Mivo"), nullptr);
    EXPECT_EQ(backend.openDevice("20-0"), nullptr);
    EXPECT_EQ(backend.openDevice(""), nullptr);

    EXPECT_EQ(console.text(), "");
}
