#!/usr/bin/env bash
# The conformance program of the 32-bit build, with every call made from a stack 4, 8 and 12
# bytes past a 16-byte boundary, must print exactly what it prints with aligned calls.
# Usage: run.sh <emulator command or ""> <conformance program> <the same through the trampolines>
set -u
emulator=$1 aligned=$2 misaligned=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# shellcheck disable=SC2086
$emulator "$aligned" > "$tmp/aligned" || { echo "conformance program failed with aligned calls"; exit 1; }
if [ ! -s "$tmp/aligned" ]; then echo "conformance table printed nothing"; exit 1; fi
fail=0
for offset in 0 4 8 12; do
  # shellcheck disable=SC2086
  PALVEK_STACK_OFFSET=$offset $emulator "$misaligned" > "$tmp/$offset"
  rc=$?
  if [ $rc -ne 0 ]; then
    echo "stack 16k + $offset: the conformance program failed (status $rc)"
    fail=1
    continue
  fi
  if ! diff -u "$tmp/aligned" "$tmp/$offset" > "$tmp/diff"; then
    echo "stack 16k + $offset: output differs from aligned calls (- aligned, + misaligned):"
    head -40 "$tmp/diff"
    fail=1
    continue
  fi
  echo "stack 16k + $offset: $(wc -l < "$tmp/$offset") outputs identical"
done
exit $fail
