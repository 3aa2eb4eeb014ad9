#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the repository differs from what clang-format
# (with the repository's .clang-format) makes of it. `clang-format -i FILE` fixes one.
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
unformatted=()
while IFS= read -r -d '' file; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "Not formatted with clang-format:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
