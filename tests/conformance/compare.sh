#!/usr/bin/env bash
# Runs the conformance program of both builds and fails on any difference in their output.
# Usage: compare.sh <64-bit program> <emulator command or ""> <32-bit program>
set -u
prog64=$1 emulator=$2 prog32=$3
out64=$(mktemp) out32=$(mktemp)
trap 'rm -f "$out64" "$out32"' EXIT
"$prog64" > "$out64" || { echo "64-bit conformance program failed"; exit 1; }
# shellcheck disable=SC2086
$emulator "$prog32" > "$out32" || { echo "32-bit conformance program failed"; exit 1; }
lines=$(wc -l < "$out64")
if [ "$lines" -eq 0 ]; then echo "conformance table printed nothing"; exit 1; fi
if ! diff -u "$out64" "$out32"; then
  echo "the 32-bit and 64-bit builds differ (above: - 64-bit, + 32-bit)"
  exit 1
fi
echo "conformance: $lines outputs identical in both builds"
