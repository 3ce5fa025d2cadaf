// Web pages open only as "xdg-open ADDRESS" started without a shell, for plain web addresses,
// and the started opener is reaped once it ends.
#include "gui/platform/WebPageOpener.h"
#include "gui/platform/WebAddresses.h"
#include "tests/gui/support/GuiTestBed.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace mivo::gui_test;

namespace
{
struct AddressCase
{
    // One address and whether isOpenableAddress should accept it.
    const char* address;
    bool openable;
};

// Ended children of this process that nobody has waited for yet.
int zombieChildCount()
{
    // This process's id as text, compared with each entry's parent id.
    const auto self = juce::String(static_cast<int>(getpid()));
    int zombies = 0;
    // Every /proc directory is read; those without a stat file load as an empty string, give no
    // fields and are skipped.
    for (const auto& entry :
         juce::RangedDirectoryIterator(juce::File("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto stat = entry.getFile().getChildFile("stat").loadFileAsString();
        // "pid (name) state ppid ...": the name may hold spaces, so read after its ")".
        const auto fields =
            juce::StringArray::fromTokens(stat.fromLastOccurrenceOf(")", false, false).trim(), " ", "");
        // After the name, field 0 is the state and field 1 the parent pid, so a zombie child shows
        // Z with this process as parent.
        if (fields.size() > 1 && fields[0] == "Z" && fields[1] == self)
            ++zombies;
    }
    return zombies;
}

// Polls condition every 5 ms, true as soon as it holds, false once the millisecond counter passes
// the deadline.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep(5);
    }
    return true;
}
} // namespace

TEST(WebPageOpener, AcceptsOnlyPlainAbsoluteWebAddresses)
{
    // Accepted: http or https in any letter case, with ports, user info, a bracketed IPv6 host,
    // queries, fragments and percent escapes. Refused: empty or scheme-less addresses, other
    // schemes, a missing or empty host, a non-numeric port, a host starting with a dash or holding
    // an underscore, and any space, quote, shell metacharacter, backslash, angle bracket or
    // control character, a leading space included.
    const AddressCase cases[] = {
        {"https://korvelaudio.com/zqr-mivo/", true},
        {"http://korvelaudio.com", true},
        {"HTTPS://Example.org:8443/a/b?c=d&e=f#top", true},
        {"https://user@example.org/", true},
        {"https://[::1]:8080/x", true},
        {"https://example.org/%20encoded", true},
        {"", false},
        {"korvelaudio.com/zqr-mivo", false},
        {"ftp://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:443/", false},
        {"https://example.org:port/", false},
        {"https://-oProxyCommand/", false},
        {"https://exa_mple.org/", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"x", false},
        {"https://example.org/'x", false},
        {"https://example.org/$(id)", false},
        {"https://example.org/`id`", false},
        {"https://example.org/a\\b", false},
        {"https://example.org/<x>", false},
        {"https://example.org/\tx", false},
        {"https://example.org/\nx", false},
        {"https://example.org/\x7f", false},
        {" https://example.org/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebPageOpener::isOpenableAddress(c.address), c.openable) << c.address;

    EXPECT_FALSE(WebPageOpener::isOpenableAddress(juce::CharPointer_UTF8("https://example.org/\xc2\xa0x")))
        << "a no-break space is a space too";
    // A single character made from a code point, appended after an accepted prefix, must also be
    // refused.
    EXPECT_FALSE(WebPageOpener::isOpenableAddress(juce::String("https://example.org/") +
                                                  juce::String::charToString(0x85)));
}

class WebPageOpening : public GuiTestBed
{
};

TEST_F(WebPageOpening, StartsTheDesktopOpenerWithTheAddressAsItsOneArgument)
{
    // Query characters such as & reach the opener unchanged inside the one argument, since no
    // shell reads them.
    EXPECT_TRUE(WebPageOpener::openWebPage("https://example.org/page?a=1&b=2"));
    // webPages is the test bed's recorder, so nothing really starts.
    ASSERT_EQ(webPages.launches.size(), 1u);
    EXPECT_EQ(webPages.launches[0], (juce::StringArray{"xdg-open", "https://example.org/page?a=1&b=2"}));
}

TEST_F(WebPageOpening, RefusesAnAddressWithoutStartingAnything)
{
    EXPECT_FALSE(WebPageOpener::openWebPage("https://example.org/$(touch x)"));
    EXPECT_FALSE(WebPageOpener::openWebPage("/usr/bin/xterm"));
    // Neither refused address, one with shell syntax and one a program path, reaches the launcher.
    EXPECT_TRUE(webPages.launches.empty());
}

TEST_F(WebPageOpening, ARecorderInstalledInsideAnotherRestoresTheOuterOne)
{
    {
        WebPageRecorder inner;
        // While installed, the scoped launcher takes every page; on leaving scope the recorder
        // outside it is in place again.
        WebPageOpener::ScopedLauncher installed(inner);
        WebPageOpener::openWebPage("https://example.org/inner");
        EXPECT_EQ(inner.pages(), juce::StringArray{"https://example.org/inner"});
    }
    WebPageOpener::openWebPage("https://example.org/outer");
    EXPECT_EQ(webPages.pages(), juce::StringArray{"https://example.org/outer"});
}

TEST(WebAddresses, TheProductPageLiesOnTheMakersSiteAndIsShownAsHostAndPath)
{
    // The product page is the maker site plus a path ending in a slash; its shown text is the host
    // plus that path, without scheme or trailing slash.
    EXPECT_EQ(juce::String(WebAddresses::productPage), juce::String(WebAddresses::makerSite) + "/zqr-mivo/");
    EXPECT_EQ(juce::String(WebAddresses::productPageText),
              juce::String(WebAddresses::makerHost) + "/zqr-mivo");
    EXPECT_EQ(juce::String(WebAddresses::makerSite), "https://" + juce::String(WebAddresses::makerHost));
    for (const auto* address : {WebAddresses::makerSite, WebAddresses::productPage})
        EXPECT_TRUE(WebPageOpener::isOpenableAddress(address)) << address;
}

// The real launcher, with a harmless program in place of the desktop opener.
TEST(ChildProcessLauncher, KeepsAChildUntilItEndsAndLeavesNoZombie)
{
    WebPageOpener::ChildProcessLauncher launcher;
    const int zombiesBefore = zombieChildCount();
    // true exits at once, giving a child that ends quickly.
    ASSERT_TRUE(launcher.launch({"true"}));
    EXPECT_EQ(launcher.getRunningChildCount(), 1);

    ASSERT_TRUE(waitFor([&] { return zombieChildCount() > zombiesBefore; }))
        << "the ended child waits to be reaped";
    // The ended child still counts as running until reapFinished collects it.
    EXPECT_EQ(launcher.getRunningChildCount(), 1);

    launcher.reapFinished();
    EXPECT_EQ(launcher.getRunningChildCount(), 0);
    // Reaping collects it, so no zombie of this process remains.
    EXPECT_EQ(zombieChildCount(), zombiesBefore);
}

TEST(ChildProcessLauncher, AProgramThatCannotBeFoundEndsAndIsReapedToo)
{
    WebPageOpener::ChildProcessLauncher launcher;
    // The launch result is left unchecked; either way, repeated reaping must bring the count to
    // zero.
    launcher.launch({"mivo-no-such-program-anywhere"});
    ASSERT_TRUE(waitFor(
        [&]
        {
            launcher.reapFinished();
            return launcher.getRunningChildCount() == 0;
        }));
}

TEST(ChildProcessLauncher, AStillRunningChildIsKept)
{
    WebPageOpener::ChildProcessLauncher launcher;
    ASSERT_TRUE(launcher.launch({"sleep", "0.3"}));
    // Reaping right after the launch keeps a child that has not ended.
    launcher.reapFinished();
    EXPECT_EQ(launcher.getRunningChildCount(), 1);
    // Polled reaping then collects it once it ends, within waitFor's default 5 s.
    ASSERT_TRUE(waitFor(
        [&]
        {
            launcher.reapFinished();
            return launcher.getRunningChildCount() == 0;
        }));
}
