/*
 * Parses the command line into SnapshotOptions in one pass. --plugin is a flag, each other known
 * option consumes the next argument, and anything else fails with a message naming it. A repeated
 * option overwrites the earlier one, so the last one wins. A parse succeeds only when --out or
 * --gallery was given; snapshotUsage is the text printed beside any error.
 */
#include "tools/mivo-snapshot/SnapshotOptions.h"

#include <charconv>

namespace mivo::snapshot
{
namespace
{
// Whole decimal digits only: no sign, no spaces, no trailing text, no overflow.
std::optional<int> parseDimension(const std::string& text)
{
    int value = 0;
    const auto* end = text.data() + text.size();
    // from_chars stops at the first non-digit, so "12px" leaves ptr short of the end and is
    // rejected; an out-of-range number sets ec.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts a leading minus for int, so both signs are rejected explicitly; empty
    // text also fails here.
    if (text.empty() || ec != std::errc() || ptr != end || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    return value;
}

SnapshotParseResult failure(std::string message)
{
    // An empty options together with the message is what callers test for failure.
    return {std::nullopt, std::move(message)};
}
} // namespace

SnapshotParseResult parseSnapshotOptions(const std::vector<std::string>& arguments)
{
    SnapshotOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const auto& name = arguments[i];
        if (name == "--plugin")
        {
            options.plugin = true;
            continue;
        }

        const bool takesValue = name == "--out" || name == "--size" || name == "--theme" ||
                                name == "--preset" || name == "--home" || name == "--gallery" ||
                                name == "--overlay";
        if (!takesValue)
            return failure("unknown option: " + name);
        // A value-taking option given as the last argument has nothing to consume, e.g. "--out" on
        // its own.
        if (i + 1 >= arguments.size())
            return failure("missing value for " + name);
        // The pre-increment skips the consumed value, so the loop resumes at the next option.
        const auto& value = arguments[++i];

        if (name == "--out")
            options.outFile = value;
        else if (name == "--theme")
            options.theme = value;
        else if (name == "--preset")
            options.preset = value;
        else if (name == "--home")
            options.homeFolder = value;
        else if (name == "--gallery")
            options.galleryDir = value;
        else if (name == "--overlay")
        {
            if (value != "presets" && value != "kits")
                return failure("--overlay wants presets or kits, not " + value);
            options.overlay = value;
        }
        else
        {
            // Splits at the first x, so "800x450" gives 800 and 450; "800x" and "800" fail, as
            // does "1x2x3" because its height "2x3" has trailing text.
            const auto x = value.find('x');
            const auto width = x == std::string::npos ? std::nullopt : parseDimension(value.substr(0, x));
            const auto height = x == std::string::npos ? std::nullopt : parseDimension(value.substr(x + 1));
            if (!width || !height)
                return failure("--size wants WIDTHxHEIGHT, not " + value);
            options.width = *width;
            options.height = *height;
        }
    }
    // Also reached with no arguments at all, so a bare run prints the usage.
    if (options.outFile.empty() && options.galleryDir.empty())
        return failure("nothing to write: give --out or --gallery");
    return {options, {}};
}

std::string snapshotUsage()
{
    return "usage: mivo-snapshot --out F.png [--size WxH] [--theme NAME] [--preset NAME] [--plugin]\n"
           "                     [--home DIR] [--gallery DIR] [--overlay presets|kits]\n"
           "Renders the editor at scale 1 into F.png without a window. --size is the stored editor size\n"
           "(the editor's limits apply), --theme and --preset are applied before the editor opens, --home\n"
           "replaces the temporary home, --gallery writes the widget gallery's PNGs into DIR, --overlay\n"
           "shows the preset or kit-mapping browser in the editor's image.\n";
}

} // namespace mivo::snapshot
