#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over our sources in a
# compilation database, and lists what it finds by check. Exits 1 when it
# finds something. A tool to run by hand, not a gate of CI.
#   tools/clang-tidy.sh [BUILD_DIR [FILE_REGEX]]
# BUILD_DIR (default build/) must hold compile_commands.json of a finished
# build (the sources include what the build generates). FILE_REGEX narrows the
# sources, e.g. 'core/data/.*'. PARDEXA_JOBS limits the parallel runs. The
# whole report is kept in BUILD_DIR/clang-tidy.log.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
jobs=${PARDEXA_JOBS:-$(nproc)}
tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
[ -n "$tidy" ] || { echo "run-clang-tidy is missing: install the Debian package clang-tidy" >&2; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "$build/compile_commands.json is missing: build first (tools/build.sh)" >&2; exit 1; }

# Our folders: those of the repository that hold C++ headers or sources.
folders=$(git -C "$top" ls-files '*.h' '*.cpp' | cut -d/ -f1 | sort -u | paste -sd'|')
ours="^$top/($folders)/"
only=${2:-($folders)/.*}

# clang-tidy 14 allows reserved names one by one: the list of .clang-tidy,
# plus every name of the sources with one of the system's prefixes, for the
# check and both its aliases.
config=$(mktemp)
trap 'rm -f "$config"' EXIT
prefixed=$(git -C "$top" grep -ohE '\b(_T|_ucsv|_dbFieldValue_)[A-Za-z0-9_]*' -- '*.h' '*.cpp' | sort -u | paste -sd';')
python3 - "$top/.clang-tidy" "$prefixed" > "$config" <<'PY'
import re, sys
text = open(sys.argv[1], encoding='utf-8').read()
key = 'bugprone-reserved-identifier.AllowedIdentifiers'
m = re.search(r"^(\s*- key: )" + re.escape(key) + r"\n\s*value: '([^']*)'\n", text, re.M)
if not m:
    sys.exit('.clang-tidy has no ' + key)
names = ';'.join(n for n in (m.group(2) + ';' + sys.argv[2]).split(';') if n)
entries = ''.join(f"{m.group(1)}{check}.AllowedIdentifiers\n    value: '{names}'\n"
                  for check in ('bugprone-reserved-identifier', 'cert-dcl37-c', 'cert-dcl51-cpp'))
sys.stdout.write(text[:m.start()] + entries + text[m.end():])
PY

log="$build/clang-tidy.log"
"$tidy" -p "$build" -quiet -j "$jobs" -config "$(cat "$config")" -header-filter "$ours" \
  "^$top/$only\.cpp\$" 2>&1 | sed -E 's/\x1b\[[0-9;]*m//g' > "$log" || true
# A header's finding is reported once per source that includes it.
findings=$(grep -E '^/.*: (warning|error): ' "$log" | sort -u || true)
if [ -z "$findings" ]; then
  echo "clang-tidy: nothing found (report: $log)"
  exit 0
fi
echo "$findings" | sed -E "s|^$top/||"
echo
echo "clang-tidy: $(echo "$findings" | wc -l) findings (report: $log)"
echo "$findings" | sed -E 's/.*\[([^]]+)\]$/\1/' | sort | uniq -c | sort -rn
exit 1
