/*
 * Turns the command-line words into RenderOptions. --csv and --print-params are plain flags; every
 * other option takes the next word as its value and hands it to its handler in the withValue map.
 * Parsing stops at the first unknown option, missing value or rejected value and returns that
 * message. Repeating an option overwrites its earlier value, except --set, whose pairs build up in
 * order. Parameter IDs are not checked here.
 */
#include "tools/mivo-render/RenderOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace mivo::render
{

namespace
{

// from_chars reads without the locale and must consume the whole text, so "3x", " 3" and "" are
// refused. "nan" and "inf" parse but fail the finiteness check.
std::optional<double> parseNumber(const std::string& text)
{
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Uses the same whole-text rule. A value outside Int's range gives an error code and is refused,
// for example "4294967296" for std::uint32_t, and an unsigned type does not accept a minus sign.
template <typename Int>
std::optional<Int> parseInteger(const std::string& text)
{
    Int value{};
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

std::string usage()
{
    return "usage: mivo-render [--rate HZ] [--block N] [--bpm BPM] [--blocks N] [--clock host|internal]\n"
           "                   [--set ID=VALUE]... [--seed N] [--stop-at BLOCK] [--csv] [--mid FILE]\n"
           "                   [--kit FILE] [--preset FILE] [--print-params]\n"
           "                   [--load-state FILE] [--save-state FILE]\n";
}

ParseResult parseRenderOptions(const std::vector<std::string>& arguments)
{
    RenderOptions options;

    // Wraps a message in a ParseResult that has no options.
    const auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };

    using Handler = std::function<std::optional<std::string>(const std::string&)>;
    // Shared by --rate, --block and --bpm. A value that does not parse, zero or a negative number
    // is refused; any other value is stored in the given setting.
    const auto positive = [](const std::string& name, auto parsed, auto& target) -> std::optional<std::string>
    {
        if (!parsed || *parsed <= 0)
            return name + " needs a positive number";
        target = *parsed;
        return std::nullopt;
    };

    const std::map<std::string, Handler> withValue{
        {"--rate", [&](const std::string& v)
         { return positive("--rate", parseNumber(v), options.settings.sampleRate); }},
        {"--block", [&](const std::string& v)
         { return positive("--block", parseInteger<int>(v), options.settings.blockSize); }},
        {"--bpm",
         [&](const std::string& v) { return positive("--bpm", parseNumber(v), options.settings.bpm); }},
        {"--blocks",
         [&](const std::string& v) -> std::optional<std::string>
         {
             const auto n = parseInteger<int>(v);
             // Zero blocks is allowed here, unlike --block.
             if (!n || *n < 0)
                 return "--blocks needs a whole number of 0 or more";
             options.blocks = *n;
             return std::nullopt;
         }},
        {"--stop-at",
         [&](const std::string& v) -> std::optional<std::string>
         {
             const auto n = parseInteger<int>(v);
             if (!n || *n < 0)
                 return "--stop-at needs a block index of 0 or more";
             options.stopAt = *n;
             return std::nullopt;
         }},
        {"--seed",
         [&](const std::string& v) -> std::optional<std::string>
         {
             const auto n = parseInteger<std::uint32_t>(v);
             if (!n)
                 return "--seed needs a whole number from 0 to 4294967295";
             options.seed = *n;
             return std::nullopt;
         }},
        {"--clock",
         [&](const std::string& v) -> std::optional<std::string>
         {
             if (v == "host")
                 options.settings.clock = offline::ClockSource::host;
             else if (v == "internal")
                 options.settings.clock = offline::ClockSource::internal;
             else
                 return "--clock takes host or internal, not '" + v + "'";
             return std::nullopt;
         }},
        {"--set",
         [&](const std::string& v) -> std::optional<std::string>
         {
             const auto eq = v.find('=');
             // eq == 0 refuses an empty ID such as "=3". The value is everything after the first
             // '=', so "a=1=2" fails as not a number.
             if (eq == std::string::npos || eq == 0)
                 return "--set needs ID=VALUE, not '" + v + "'";
             const auto value = parseNumber(v.substr(eq + 1));
             if (!value)
                 return "--set " + v.substr(0, eq) + " needs a finite number";
             // The ID is kept as typed and is checked against the parameters only when run applies
             // it.
             options.parameterValues.emplace_back(v.substr(0, eq), *value);
             return std::nullopt;
         }},
        {"--mid",
         [&](const std::string& v) -> std::optional<std::string>
         {
             options.midiFile = v;
             return std::nullopt;
         }},
        {"--kit",
         [&](const std::string& v) -> std::optional<std::string>
         {
             if (v.empty())
                 return "--kit needs a file name";
             options.kitFile = v;
             return std::nullopt;
         }},
        {"--preset",
         [&](const std::string& v) -> std::optional<std::string>
         {
             options.presetFile = v;
             return std::nullopt;
         }},
        {"--load-state",
         [&](const std::string& v) -> std::optional<std::string>
         {
             if (v.empty())
                 return "--load-state needs a file name";
             options.loadStateFile = v;
             return std::nullopt;
         }},
        {"--save-state",
         [&](const std::string& v) -> std::optional<std::string>
         {
             if (v.empty())
                 return "--save-state needs a file name";
             options.saveStateFile = v;
             return std::nullopt;
         }},
    };

    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        if (argument == "--csv")
        {
            options.csv = true;
            continue;
        }
        if (argument == "--print-params")
        {
            options.printParameters = true;
            continue;
        }

        // Any word that is not a known option, including a stray value, ends parsing.
        const auto handler = withValue.find(argument);
        if (handler == withValue.end())
            return fail("unknown option '" + argument + "'");
        if (i + 1 >= arguments.size())
            return fail(argument + " needs a value");
        // ++i consumes the value word. A value that looks like an option, as in "--blocks --csv",
        // is still taken as the value and judged by the handler.
        if (auto error = handler->second(arguments[++i]))
            return fail(*error);
    }

    return {options, {}};
}

} // namespace mivo::render
