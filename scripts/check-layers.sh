#!/usr/bin/env bash
# Fails when an include crosses the layers the wrong way. Includes run one way only:
# gui -> plugin -> managers -> core, and core/modules is the framework-free engine:
#   core/modules  may include only core/modules (no JUCE, no other folder)
#   core/         may not include plugin/, managers/ or gui/
#   managers/     may not include plugin/ or gui/
#   plugin/       may not include gui/, except the processor's editor factory
# Usage: scripts/check-layers.sh [ROOT]   (ROOT defaults to the clone this script is in)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# The one include from plugin/ into gui/: createEditor builds the editor.
editor_factory='plugin/processor/PluginProcessor.cpp:gui/editor/KorvelZQRMivoEditor.h'

failures=0
report() {
    echo "check-layers: $1 includes \"$2\": $3" >&2
    failures=$((failures + 1))
}

while IFS= read -r -d '' file; do
    while IFS= read -r line; do
        # Quoted includes name a path from the root; angle includes are libraries.
        if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            target="${BASH_REMATCH[1]}"
            quoted=1
        elif [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            target="${BASH_REMATCH[1]}"
            quoted=0
        else
            continue
        fi

        if [[ $quoted -eq 1 && "$target" == *..* ]]; then
            report "$file" "$target" "a relative path hides which layer it reaches"
            continue
        fi

        case "$file" in
            core/modules/*)
                if [[ "$target" == juce* || "$target" == Juce* ]]; then
                    report "$file" "$target" "the engine builds without JUCE"
                elif [[ $quoted -eq 1 && "$target" == */* && "$target" != core/modules/* ]]; then
                    report "$file" "$target" "the engine includes only core/modules"
                fi
                ;;
            core/*)
                if [[ $quoted -eq 1 && "$target" =~ ^(plugin|managers|gui)/ ]]; then
                    report "$file" "$target" "core/ never includes plugin/, managers/ or gui/"
                fi
                ;;
            managers/*)
                if [[ $quoted -eq 1 && "$target" =~ ^(plugin|gui)/ ]]; then
                    report "$file" "$target" "managers/ never includes plugin/ or gui/"
                fi
                ;;
            plugin/*)
                if [[ $quoted -eq 1 && "$target" == gui/* && "$file:$target" != "$editor_factory" ]]; then
                    report "$file" "$target" "plugin/ reaches gui/ only through the editor factory"
                fi
                ;;
        esac
    done < "$file"
done < <(find core managers plugin -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print0 2>/dev/null)

if [[ $failures -gt 0 ]]; then
    echo "check-layers: $failures include(s) cross a layer the wrong way" >&2
    exit 1
fi
echo "check-layers: every include follows the layers"
