#pragma once

#include <juce_core/juce_core.h>

// The program's one way to open a web page in the user's browser. An address is handed to
// "xdg-open" as one argument of an argument vector, never through a shell (the framework's
// own launcher builds a shell command line), and only when it is a plain absolute web
// address. Message thread only.
namespace WebPageOpener
{
inline constexpr const char* desktopOpener = "xdg-open";

// True for an absolute "https://" or "http://" address with a host, made only of printable
// ASCII and free of quotes, "$", backticks, "\", "<" and ">".
bool isOpenableAddress(const juce::String& address);

// Starts the browser on address; false, with nothing started, when the address is refused
// or the opener could not be started.
bool openWebPage(const juce::String& address);

// What starts the desktop's opener; tests install one that only records.
class Launcher
{
public:
    virtual ~Launcher() = default;
    // arguments[0] is the program; true when it was started.
    virtual bool launch(const juce::StringArray& arguments) = 0;
};

// Starts the program as a child process and keeps it until it has ended, so that it is
// reaped (a destroyed juce::ChildProcess leaves its child a zombie on Linux).
class ChildProcessLauncher : public Launcher
{
public:
    static constexpr int reapIntervalMs = 1000;

    ChildProcessLauncher();
    ~ChildProcessLauncher() override;

    bool launch(const juce::StringArray& arguments) override;

    // Forgets the children that have ended; the launcher also does this on its own timer.
    void reapFinished();
    int getRunningChildCount() const;

private:
    class Reaper;
    std::unique_ptr<Reaper> reaper;
};

// Installs a launcher for its lifetime and puts the previous one back.
class ScopedLauncher
{
public:
    explicit ScopedLauncher(Launcher& launcher);
    ~ScopedLauncher();

    ScopedLauncher(const ScopedLauncher&) = delete;
    ScopedLauncher& operator=(const ScopedLauncher&) = delete;

private:
    Launcher* previous;
};
} // namespace WebPageOpener
