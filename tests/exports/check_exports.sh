#!/usr/bin/env bash
# The libraries export exactly the routines that the list marks as built, those are exactly
# the routines the C header declares, and no listed routine is present but hidden.
# Usage: check_exports.sh <exports.list> <palvek.h> <library>...
set -u
list=$1 header=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

grep -v '^#' "$list" | awk 'NF' > "$tmp/list"
awk '{print $1}' "$tmp/list" > "$tmp/all"
awk '$2 == "yes" {print $1}' "$tmp/list" | LC_ALL=C sort > "$tmp/built"
if [ "$(wc -l < "$tmp/all")" -ne 138 ]; then echo "the list holds $(wc -l < "$tmp/all") names, not 138"; fail=1; fi
if ! LC_ALL=C sort -c "$tmp/all" 2>/dev/null; then echo "the list is not sorted by character code"; fail=1; fi

grep -oE 'PALVEK_API +[a-z0-9_]+ +[A-Z0-9_]+\(' "$header" | sed -E 's/.* ([A-Z0-9_]+)\($/\1/' | LC_ALL=C sort > "$tmp/declared"
if ! diff "$tmp/built" "$tmp/declared" > "$tmp/d"; then
  echo "built routines (<) and routines declared in palvek.h (>) differ:"; cat "$tmp/d"; fail=1
fi

for lib in "$@"; do
  if [ ! -f "$lib" ]; then echo "missing library $lib"; fail=1; continue; fi
  nm -D --defined-only "$lib" | awk '{print $NF}' | grep -v -E '^(_init|_fini)$' | LC_ALL=C sort -u > "$tmp/exported"
  if ! diff "$tmp/built" "$tmp/exported" > "$tmp/d"; then
    echo "$lib: built routines (<) and exported symbols (>) differ:"; cat "$tmp/d"; fail=1
  fi
  # Listed routines present in the library's own symbol table but not exported.
  nm --defined-only "$lib" 2>/dev/null | awk '{print $NF}' | LC_ALL=C sort -u > "$tmp/defined"
  hidden=$(LC_ALL=C comm -12 "$tmp/all" "$tmp/defined" | LC_ALL=C comm -23 - "$tmp/exported")
  if [ -n "$hidden" ]; then echo "$lib: routines built but not exported: $hidden"; fail=1; fi
  echo "$lib: $(wc -l < "$tmp/exported") routines exported"
done
exit $fail
