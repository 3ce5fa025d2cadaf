#!/usr/bin/env bash
# Checks that every C++ file of the clone (committed or new, ignored files aside) is laid
# out as the root .clang-format says; lists the files that are not and fails. Format a
# file with: clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc' |
    while IFS= read -r file; do [ -f "$file" ] && printf '%s\n' "$file"; done)
if [ ${#files[@]} -eq 0 ]; then
    echo "no C++ files found: is this a git clone?" >&2
    exit 1
fi

# One clang-format process for every file; each file it would change gives at least one
# "FILE:LINE:COLUMN: error:" line.
if report=$(clang-format --dry-run -Werror --ferror-limit=1 "${files[@]}" 2>&1); then
    echo "${#files[@]} files formatted"
    exit 0
fi
echo "Not formatted with the root .clang-format ($(clang-format --version)):" >&2
unformatted=$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
    printf '%s\n' "$unformatted" | sed 's/^/    /' >&2
else
    printf '%s\n' "$report" >&2
fi
exit 1
