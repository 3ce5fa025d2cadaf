#!/usr/bin/env bash
# Runs scripts/check-layers.sh on small trees: one include per rule must fail it, and the
# allowed directions, including the editor factory, must pass.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# check EXPECTED FILE INCLUDE: a tree whose only source is FILE with the include line.
check() {
    local expected="$1" file="$2" include="$3"
    local tree="$scratch/tree"
    rm -rf "$tree"
    mkdir -p "$tree/core/modules" "$tree/managers" "$tree/plugin" "$(dirname "$tree/$file")"
    printf '#pragma once\n%s\n' "$include" > "$tree/$file"
    if "$script" "$tree" >/dev/null 2>&1; then actual=pass; else actual=fail; fi
    if [[ "$actual" != "$expected" ]]; then
        echo "FAILED: $file with '$include' should $expected, did $actual"
        failures=$((failures + 1))
    fi
}

check fail core/modules/timing/Clock.h '#include <juce_core/juce_core.h>'
check fail core/modules/timing/Clock.h '#include "JuceHeader.h"'
check fail core/modules/timing/Clock.h '#include "core/bindings/midi/NoteNames.h"'
check fail core/modules/timing/Clock.h '#include "managers/presets/PresetFile.h"'
check fail core/modules/timing/Clock.h '#include "../bindings/midi/NoteNames.h"'
check fail core/bindings/midi/Out.cpp '#include "plugin/processor/PluginProcessor.h"'
check fail core/bindings/midi/Out.cpp '#include "managers/kits/KitMappingFile.h"'
check fail core/bindings/midi/Out.cpp '#include "gui/editor/KorvelZQRMivoEditor.h"'
check fail managers/presets/PresetFile.cpp '#include "plugin/processor/PluginProcessor.h"'
check fail managers/presets/PresetFile.cpp '#  include "gui/look/Colours.h"'
check fail plugin/state/PluginState.cpp '#include "gui/editor/KorvelZQRMivoEditor.h"'
check fail plugin/processor/PluginProcessor.cpp '#include "gui/widgets/Knob.h"'

check pass core/modules/timing/Clock.h '#include "core/modules/ClockInfo.h"'
check pass core/modules/timing/Clock.h '#include "SwingController.h"'
check pass core/modules/timing/Clock.h '#include <array>'
check pass core/bindings/midi/Out.cpp '#include <juce_audio_basics/juce_audio_basics.h>'
check pass core/bindings/midi/Out.cpp '#include "core/modules/midi/NoteScheduler.h"'
check pass managers/presets/PresetFile.cpp '#include "core/bindings/parameters/ParameterTable.h"'
check pass plugin/processor/PluginProcessor.h '#include "managers/presets/PresetManager.h"'
check pass plugin/processor/PluginProcessor.cpp '#include "gui/editor/KorvelZQRMivoEditor.h"'

if [[ $failures -gt 0 ]]; then
    exit 1
fi
echo "check-layers: all cases behave"
