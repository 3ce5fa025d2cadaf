/*
 * Declares every parameter once as a constexpr row: ID, display name, kind, range, step, default,
 * choice labels, version hint, listener order and stored name. It also gives named row indices
 * into that table. Per-voice parameters sit in runs of three consecutive rows in kick, snare,
 * hi-hat order and are addressed through VoiceRows. Lookup helpers map an index to its row or ID,
 * an ID back to its index, and a row to the name presets store it under. Compile-time checks tie
 * the run constants, names, listener orders and version hints to the table, so a misplaced run
 * stops the build.
 */
#pragma once

#include "core/modules/timing/ClockRatioLadder.h"

#include <array>
#include <span>
#include <string_view>

// The instrument's 57 parameters, each declared once, in layout order. The processor's
// layout, its listener registrations and handle lookups, the preset files' names, the offline
// renderer and the editor's controls all read this table; nothing else spells an ID.
namespace core::bindings::parameters
{

// Each VoiceRows run spans this many rows, and the per-voice arrays built from the table are this
// long.
inline constexpr int voiceCount = 3;
// Fixes the size of parameterTable's std::array, so the table must have exactly this many rows.
// The version-hint check expects hints 1 to 57.
inline constexpr int parameterCount = 57;

// Tells a row's readers how to treat its range. For a choice row the value is an index into
// choices, and minimum and maximum span the label indices, as in linear_grid's 0..5 for six
// labels.
enum class ParameterKind
{
    integer,
    decimal,
    choice
};

// One parameter's complete description. Rows in parameterTable are aggregate-initialised in field
// order, so a new field must take the same position in every row.
struct ParameterRow
{
    // The host-facing identifier. indexOf matches it with case mattering, and preset files store
    // it when storedName is null.
    const char* id;
    // Display name. In a per-voice run it must start with "BD ", "SN " or "HH " and match its
    // run-mates after those three characters, as isVoiceRun checks.
    const char* name;
    ParameterKind kind;
    // Lower bound in the parameter's own units: -99 for swing, -1 for the bender sliders, 0 for a
    // choice index.
    float minimum;
    // Upper bound. For a choice row it is the last label's index, so note_duration's five labels
    // give 4.
    float maximum;
    // Increment: 1 for integers, choices and the probability rows, and 0.1 or 0.01 for the other
    // decimal rows.
    float step;
    // A real value; a choice's index.
    float defaultValue;
    // A choice's labels, in index order; empty for the other kinds.
    std::span<const char* const> choices;
    // Hosts match automation by it; new parameters only ever take the next number.
    int versionHint;
    // Where the processor registers its listener, from 1; 0 for the parameters that the
    // audio thread reads on every block instead (swing and clock ratio).
    int listenOrder;
    // The name preset files store it under; null when they use the ID itself.
    const char* storedName;
};

// Labels for note_duration, whose default index 2 selects "16n".
inline constexpr std::array<const char*, 5> noteDurationLabels{"4n", "8n", "16n", "32n", "64n"};
// Labels for linear_grid, running opposite to noteDurationLabels. Its default index 2 also selects
// "16n".
inline constexpr std::array<const char*, 6> linearGridLabels{"64n", "32n", "16n", "8n", "4n", "MIN"};
// Labels for the three linear_priority rows, each defaulting to index 0, "Priority 1".
inline constexpr std::array<const char*, voiceCount> linearPriorityLabels{"Priority 1", "Priority 2",
                                                                          "Priority 3"};

namespace detail
{
using Kind = ParameterKind;
// Short aliases of the enum values, so the table's kind column stays narrow and aligned.
inline constexpr Kind integer = Kind::integer;
inline constexpr Kind decimal = Kind::decimal;
inline constexpr Kind choice = Kind::choice;
// The choices column for integer and decimal rows: an empty span.
inline constexpr std::span<const char* const> none{};
// Labels for the three clock-ratio rows, viewed in place from ClockRatioLadder's array; the rows'
// maximum 22 and default 11 are indices into it.
inline constexpr std::span<const char* const> ratios{core::modules::timing::ClockRatioLadder::displayLabels};
} // namespace detail

// clang-format off
inline constexpr std::array<ParameterRow, parameterCount> parameterTable{{
    // id                          name                   kind             min   max   step   default choices                      hint listen stored
    {"topographic_x",             "Map X",               detail::integer,   0,  255, 1.0f,    45, detail::none,                   1,  1, "map_x"},
    {"topographic_y",             "Map Y",               detail::integer,   0,  255, 1.0f,   220, detail::none,                   2,  2, "map_y"},
    // The snare's density keeps its historical "sd" spelling; stored states use it.
    {"density_bd",                "BD Density",          detail::integer,   0,  255, 1.0f,     0, detail::none,                   3,  3, "bd_density"},
    {"density_sd",                "SN Density",          detail::integer,   0,  255, 1.0f,     0, detail::none,                   4,  5, "sn_density"},
    {"density_hh",                "HH Density",          detail::integer,   0,  255, 1.0f,     0, detail::none,                   5,  7, "hh_density"},
    {"bd_chaos",                  "BD Chaos",            detail::integer,   0,  127, 1.0f,     0, detail::none,                   6,  4, nullptr},
    {"sn_chaos",                  "SN Chaos",            detail::integer,   0,  127, 1.0f,     0, detail::none,                   7,  6, nullptr},
    {"hh_chaos",                  "HH Chaos",            detail::integer,   0,  127, 1.0f,     0, detail::none,                   8,  8, nullptr},
    {"bd_engine_probability",     "BD Blend",            detail::decimal,   0,    1, 0.01f,    0, detail::none,                   9, 22, "bd_blend"},
    {"sn_engine_probability",     "SN Blend",            detail::decimal,   0,    1, 0.01f,    0, detail::none,                  10, 32, "sn_blend"},
    {"hh_engine_probability",     "HH Blend",            detail::decimal,   0,    1, 0.01f,    0, detail::none,                  11, 42, "hh_blend"},
    {"bd_euclidean_steps",        "BD Steps",            detail::integer,   2,   32, 1.0f,    16, detail::none,                  12, 19, "bd_steps"},
    {"sn_euclidean_steps",        "SN Steps",            detail::integer,   2,   32, 1.0f,    16, detail::none,                  13, 29, "sn_steps"},
    {"hh_euclidean_steps",        "HH Steps",            detail::integer,   2,   32, 1.0f,    16, detail::none,                  14, 39, "hh_steps"},
    {"bd_euclidean_pulses",       "BD Pulses",           detail::integer,   0,   32, 1.0f,     4, detail::none,                  15, 20, "bd_pulses"},
    {"sn_euclidean_pulses",       "SN Pulses",           detail::integer,   0,   32, 1.0f,     4, detail::none,                  16, 30, "sn_pulses"},
    {"hh_euclidean_pulses",       "HH Pulses",           detail::integer,   0,   32, 1.0f,     4, detail::none,                  17, 40, "hh_pulses"},
    {"bd_euclidean_start",        "BD Start On",         detail::integer,   1,   32, 1.0f,     1, detail::none,                  18, 21, "bd_start"},
    {"sn_euclidean_start",        "SN Start On",         detail::integer,   1,   32, 1.0f,     1, detail::none,                  19, 31, "sn_start"},
    {"hh_euclidean_start",        "HH Start On",         detail::integer,   1,   32, 1.0f,     1, detail::none,                  20, 41, "hh_start"},
    {"bd_swing",                  "BD Swing",            detail::decimal, -99,   99, 0.1f,     0, detail::none,                  21,  0, nullptr},
    {"sn_swing",                  "SN Swing",            detail::decimal, -99,   99, 0.1f,     0, detail::none,                  22,  0, nullptr},
    {"hh_swing",                  "HH Swing",            detail::decimal, -99,   99, 0.1f,     0, detail::none,                  23,  0, nullptr},
    {"bd_shift",                  "BD Shift",            detail::decimal,   0,  126, 0.1f,    63, detail::none,                  24, 17, nullptr},
    {"sn_shift",                  "SN Shift",            detail::decimal,   0,  126, 0.1f,    63, detail::none,                  25, 27, nullptr},
    {"hh_shift",                  "HH Shift",            detail::decimal,   0,  126, 0.1f,    63, detail::none,                  26, 37, nullptr},
    {"bd_humanize",               "BD Humanize",         detail::decimal,   0,  127, 0.1f,     0, detail::none,                  27, 18, nullptr},
    {"sn_humanize",               "SN Humanize",         detail::decimal,   0,  127, 0.1f,     0, detail::none,                  28, 28, nullptr},
    {"hh_humanize",               "HH Humanize",         detail::decimal,   0,  127, 0.1f,     0, detail::none,                  29, 38, nullptr},
    {"bd_clock_ratio",            "BD Clock Ratio",      detail::choice,    0,   22, 1.0f,    11, detail::ratios,                30,  0, "bd_clock"},
    {"sn_clock_ratio",            "SN Clock Ratio",      detail::choice,    0,   22, 1.0f,    11, detail::ratios,                31,  0, "sn_clock"},
    {"hh_clock_ratio",            "HH Clock Ratio",      detail::choice,    0,   22, 1.0f,    11, detail::ratios,                32,  0, "hh_clock"},
    {"bd_probability_pre",        "BD Probability Pre",  detail::decimal,   0,  100, 1.0f,   100, detail::none,                  33, 15, "bd_pre_prob"},
    {"sn_probability_pre",        "SN Probability Pre",  detail::decimal,   0,  100, 1.0f,   100, detail::none,                  34, 25, "sn_pre_prob"},
    {"hh_probability_pre",        "HH Probability Pre",  detail::decimal,   0,  100, 1.0f,   100, detail::none,                  35, 35, "hh_pre_prob"},
    {"linear_priority_bd",        "BD Linear Drumming",  detail::choice,    0,    2, 1.0f,     0, linearPriorityLabels,          36, 44, "bd_priority"},
    {"linear_priority_sn",        "SN Linear Drumming",  detail::choice,    0,    2, 1.0f,     0, linearPriorityLabels,          37, 45, "sn_priority"},
    {"linear_priority_hh",        "HH Linear Drumming",  detail::choice,    0,    2, 1.0f,     0, linearPriorityLabels,          38, 46, "hh_priority"},
    {"bd_probability_post",       "BD Probability Post", detail::decimal,   0,  100, 1.0f,   100, detail::none,                  39, 16, "bd_post_prob"},
    {"sn_probability_post",       "SN Probability Post", detail::decimal,   0,  100, 1.0f,   100, detail::none,                  40, 26, "sn_post_prob"},
    {"hh_probability_post",       "HH Probability Post", detail::decimal,   0,  100, 1.0f,   100, detail::none,                  41, 36, "hh_post_prob"},
    {"bd_vel_value",              "BD Velocity",         detail::integer,   0,  127, 1.0f,   120, detail::none,                  42, 13, "bd_level"},
    {"sn_vel_value",              "SN Velocity",         detail::integer,   0,  127, 1.0f,   120, detail::none,                  43, 23, "sn_level"},
    {"hh_vel_value",              "HH Velocity",         detail::integer,   0,  127, 1.0f,   120, detail::none,                  44, 33, "hh_level"},
    {"bd_vel_randomize",          "BD Velocity Random",  detail::decimal,   0,  100, 0.01f,    0, detail::none,                  45, 14, "bd_level_rand"},
    {"sn_vel_randomize",          "SN Velocity Random",  detail::decimal,   0,  100, 0.01f,    0, detail::none,                  46, 24, "sn_level_rand"},
    {"hh_vel_randomize",          "HH Velocity Random",  detail::decimal,   0,  100, 0.01f,    0, detail::none,                  47, 34, "hh_level_rand"},
    {"accent_bender_slider_1n",   "Bender 1n",           detail::decimal,  -1,    1, 0.01f,    0, detail::none,                  48, 47, "bender_1n"},
    {"accent_bender_slider_2n",   "Bender 2n",           detail::decimal,  -1,    1, 0.01f,    0, detail::none,                  49, 48, "bender_2n"},
    {"accent_bender_slider_4n",   "Bender 4n",           detail::decimal,  -1,    1, 0.01f,    0, detail::none,                  50, 49, "bender_4n"},
    {"accent_bender_slider_4nt",  "Bender 4nt",          detail::decimal,  -1,    1, 0.01f,    0, detail::none,                  51, 50, "bender_4nt"},
    {"accent_bender_slider_8n",   "Bender 8n",           detail::decimal,  -1,    1, 0.01f,    0, detail::none,                  52, 51, "bender_8n"},
    // Kick, snare and closed hi-hat in the General MIDI drum map.
    {"bd_note",                   "BD MIDI Note",        detail::integer,   0,  127, 1.0f,    36, detail::none,                  53, 10, nullptr},
    {"sn_note",                   "SN MIDI Note",        detail::integer,   0,  127, 1.0f,    38, detail::none,                  54, 11, nullptr},
    {"hh_note",                   "HH MIDI Note",        detail::integer,   0,  127, 1.0f,    42, detail::none,                  55, 12, nullptr},
    {"note_duration",             "Note Length",         detail::choice,    0,    4, 1.0f,     2, noteDurationLabels,            56,  9, nullptr},
    {"linear_grid",               "Linear Grid",         detail::choice,    0,    5, 1.0f,     2, linearGridLabels,              57, 43, nullptr},
}};
// clang-format on

// A run of rows, one per voice in voice order (kick, snare, hi-hat).
struct VoiceRows
{
    // Table index of the kick's row; the snare and hi-hat rows follow at first + 1 and first + 2.
    int first;

    // No range check: voice 3 reaches the next run's first row, so density.of(3) is 5, bd_chaos.
    constexpr int of(int voice) const { return first + voice; }
};

// Row indices, for code that needs one particular parameter.
namespace row
{
// These constants must follow the table's order. The static_assert below checks every VoiceRows
// run by name, but the single rows and the bender rows here have no such check.
inline constexpr int topographicX = 0;
inline constexpr int topographicY = 1;
// Rows 2 to 4: density_bd, density_sd and density_hh.
inline constexpr VoiceRows density{2};
inline constexpr VoiceRows chaos{5};
inline constexpr VoiceRows engineProbability{8};
inline constexpr VoiceRows euclideanSteps{11};
inline constexpr VoiceRows euclideanPulses{14};
inline constexpr VoiceRows euclideanStart{17};
inline constexpr VoiceRows swing{20};
inline constexpr VoiceRows shift{23};
inline constexpr VoiceRows humanize{26};
// Rows 29 to 31. Together with swing's 20 to 22, these are the six rows with listenOrder 0, which
// is why listenedCount is 51 and not 57.
inline constexpr VoiceRows clockRatio{29};
inline constexpr VoiceRows probabilityPre{32};
inline constexpr VoiceRows linearPriority{35};
inline constexpr VoiceRows probabilityPost{38};
inline constexpr VoiceRows velValue{41};
inline constexpr VoiceRows velRandomize{44};
// Five rows: the bender's 1n, 2n, 4n, 4nt and 8n sliders.
inline constexpr int firstBenderSlider = 47;
// Rows 47 to 51; benderSliderIds in ParameterIds.h walks exactly this span.
inline constexpr int benderSliderCount = 5;
// Rows 52 to 54, whose defaults 36, 38 and 42 become DEFAULT_VOICE_NOTES.
inline constexpr VoiceRows note{52};
// The single rows after the note run: 55 is note_duration, and 56, the table's last row, is
// linear_grid.
inline constexpr int noteDuration = 55;
inline constexpr int linearGrid = 56;
} // namespace row

namespace detail
{
// substr with position 0 clamps to text's length, so a text shorter than the prefix simply
// compares unequal.
constexpr bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The rows of a run are one parameter for the three voices: their names share everything
// but the voice's display name in front.
constexpr bool isVoiceRun(VoiceRows rows)
{
    // Three-character prefixes, space included, which is why the rest of each name is compared
    // from index 3.
    constexpr std::array<std::string_view, voiceCount> voices{"BD ", "SN ", "HH "};
    // The kick row's name is the reference. Comparing it with itself at v = 0 still checks its own
    // "BD " prefix.
    const std::string_view kickName = parameterTable[static_cast<std::size_t>(rows.first)].name;
    for (int v = 0; v < voiceCount; ++v)
    {
        const std::string_view name = parameterTable[static_cast<std::size_t>(rows.of(v))].name;
        // Example: row::density yields "BD Density", "SN Density" and "HH Density"; each has its
        // voice's prefix and leaves "Density" after three characters, so the run passes.
        if (!startsWith(name, voices[static_cast<std::size_t>(v)]) || name.substr(3) != kickName.substr(3))
            return false;
    }
    return true;
}
} // namespace detail

// Fails the build if any run constant points at the wrong rows. For example, density{3} would test
// "SN Density" against the prefix "BD ".
static_assert(detail::isVoiceRun(row::density) && detail::isVoiceRun(row::chaos) &&
              detail::isVoiceRun(row::engineProbability) && detail::isVoiceRun(row::euclideanSteps) &&
              detail::isVoiceRun(row::euclideanPulses) && detail::isVoiceRun(row::euclideanStart) &&
              detail::isVoiceRun(row::swing) && detail::isVoiceRun(row::shift) &&
              detail::isVoiceRun(row::humanize) && detail::isVoiceRun(row::clockRatio) &&
              detail::isVoiceRun(row::probabilityPre) && detail::isVoiceRun(row::linearPriority) &&
              detail::isVoiceRun(row::probabilityPost) && detail::isVoiceRun(row::velValue) &&
              detail::isVoiceRun(row::velRandomize) && detail::isVoiceRun(row::note));

// Indexes without a check. An index outside 0..56 fails to compile in a constant expression and is
// undefined at run time.
constexpr const ParameterRow& rowAt(int index)
{
    return parameterTable[static_cast<std::size_t>(index)];
}

// Example: idOf(row::linearGrid) is "linear_grid".
constexpr const char* idOf(int index)
{
    return rowAt(index).id;
}

// The row of the ID (case matters), or -1.
constexpr int indexOf(std::string_view id)
{
    // Linear scan in row order: indexOf("density_sd") is 3, while "density_sn" or "Density_sd"
    // gives -1.
    for (int i = 0; i < parameterCount; ++i)
        if (id == parameterTable[static_cast<std::size_t>(i)].id)
            return i;
    return -1;
}

// For example, "topographic_x" is stored as "map_x", while bd_chaos, whose storedName is null, is
// stored as "bd_chaos".
constexpr const char* storedNameOf(const ParameterRow& parameter)
{
    return parameter.storedName != nullptr ? parameter.storedName : parameter.id;
}

// 57 rows minus the six with listenOrder 0. The check below fails the build if a listened row is
// added or removed without updating this.
inline constexpr int listenedCount = 51;

// The IDs of the listened parameters, in registration order.
constexpr std::array<const char*, listenedCount> listenedIds()
{
    // Every slot starts null, so a slot that no row claims stays null and the check below catches
    // it.
    std::array<const char*, listenedCount> ids{};
    for (const auto& parameter : parameterTable)
        if (parameter.listenOrder > 0)
            ids[static_cast<std::size_t>(parameter.listenOrder - 1)] = parameter.id;
    return ids;
}

// Every listened row has a place of its own, and the version hints count up from 1.
static_assert(
    []
    {
        // With exactly 51 listened rows, all 51 slots being filled means the orders are 1 to 51
        // with no gap or repeat.
        for (const auto* id : listenedIds())
            if (id == nullptr)
                return false;
        // Row i must carry hint i + 1, so new rows can only be appended; inserting one mid-table
        // shifts every later hint and fails here.
        for (int i = 0; i < parameterCount; ++i)
            if (rowAt(i).versionHint != i + 1)
                return false;
        return true;
    }());

} // namespace core::bindings::parameters
