#include "gui/platform/WebPageOpener.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace WebPageOpener
{
namespace
{
bool isPlainAddressCharacter(juce::juce_wchar c)
{
    // Printable ASCII only: no space or control of any kind, nothing a shell or a desktop
    // file's Exec line would read as syntax.
    if (c <= 0x20 || c >= 0x7f)
        return false;
    return juce::String("\"'$`\\<>").indexOfChar(c) < 0;
}

bool isHostCharacter(juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit(c) || c == '-' || c == '.';
}

bool isValidHost(const juce::String& host)
{
    if (host.startsWithChar('['))
        return host.length() > 2 && host.endsWithChar(']') &&
               host.substring(1, host.length() - 1).containsOnly("0123456789abcdefABCDEF:.");
    if (host.isEmpty() || host.startsWithChar('-') || host.startsWithChar('.'))
        return false;
    for (auto c : host)
        if (!isHostCharacter(c))
            return false;
    return true;
}

bool isValidAuthority(const juce::String& authority)
{
    // Whatever stands before the last "@" is user information; the host follows it.
    const auto afterUser = authority.fromLastOccurrenceOf("@", false, false);
    auto host = afterUser;
    const int portColon = afterUser.lastIndexOfChar(':');
    if (portColon >= 0 && afterUser.lastIndexOfChar(']') < portColon)
    {
        const auto port = afterUser.substring(portColon + 1);
        if (!port.containsOnly("0123456789"))
            return false;
        host = afterUser.substring(0, portColon);
    }
    return isValidHost(host);
}

Launcher* installedLauncher = nullptr;

// The launcher used when no other is installed; the framework deletes it at shut-down,
// while its timer can still be stopped safely.
class DefaultWebPageLauncher : public juce::DeletedAtShutdown
{
public:
    ~DefaultWebPageLauncher() override { clearSingletonInstance(); }

    ChildProcessLauncher launcher;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(DefaultWebPageLauncher)
};

Launcher& currentLauncher()
{
    if (installedLauncher != nullptr)
        return *installedLauncher;
    return DefaultWebPageLauncher::getInstance()->launcher;
}
} // namespace

JUCE_IMPLEMENT_SINGLETON(DefaultWebPageLauncher)

bool isOpenableAddress(const juce::String& address)
{
    for (auto c : address)
        if (!isPlainAddressCharacter(c))
            return false;

    juce::String rest;
    if (address.startsWithIgnoreCase("https://"))
        rest = address.substring(8);
    else if (address.startsWithIgnoreCase("http://"))
        rest = address.substring(7);
    else
        return false;

    const int authorityEnd = rest.indexOfAnyOf("/?#");
    const auto authority = authorityEnd < 0 ? rest : rest.substring(0, authorityEnd);
    return isValidAuthority(authority);
}

bool openWebPage(const juce::String& address)
{
    if (!isOpenableAddress(address))
        return false;
    return currentLauncher().launch(juce::StringArray{desktopOpener, address});
}

class ChildProcessLauncher::Reaper : public juce::Timer
{
public:
    ~Reaper() override { stopTimer(); }

    void timerCallback() override { reap(); }

    void keep(std::unique_ptr<juce::ChildProcess> child)
    {
        children.push_back(std::move(child));
        if (!isTimerRunning())
            startTimer(reapIntervalMs);
    }

    void reap()
    {
        // isRunning() waits for an ended child without blocking, which reaps it.
        std::erase_if(children, [](const auto& child) { return !child->isRunning(); });
        if (children.empty())
            stopTimer();
    }

    int count() const { return static_cast<int>(children.size()); }

private:
    std::vector<std::unique_ptr<juce::ChildProcess>> children;
};

ChildProcessLauncher::ChildProcessLauncher()
    : reaper(std::make_unique<Reaper>())
{
}

ChildProcessLauncher::~ChildProcessLauncher() = default;

bool ChildProcessLauncher::launch(const juce::StringArray& arguments)
{
    auto child = std::make_unique<juce::ChildProcess>();
    // No output pipes: nobody reads them, and a browser writing into a full pipe would stall.
    if (!child->start(arguments, 0))
        return false;
    reaper->keep(std::move(child));
    return true;
}

void ChildProcessLauncher::reapFinished()
{
    reaper->reap();
}

int ChildProcessLauncher::getRunningChildCount() const
{
    return reaper->count();
}

ScopedLauncher::ScopedLauncher(Launcher& launcher)
    : previous(installedLauncher)
{
    installedLauncher = &launcher;
}

ScopedLauncher::~ScopedLauncher()
{
    installedLauncher = previous;
}
} // namespace WebPageOpener
