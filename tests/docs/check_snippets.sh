#!/usr/bin/env bash
# Every block of C on the reference pages and in the README compiles against palvek.h without
# a warning; a complete program is also linked with the library and run, and where the page
# shows its output, prints exactly that.
# Usage: check_snippets.sh <extractor> <C compiler> <source folder> <library>
set -u
extract=$1 cc=$2 source=$3 library=$4
include=$source/include
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$extract" "$tmp" "$source/README.md" "$source"/docs/*.md || exit 1
libdir=$(dirname "$library")
libname=$(basename "$library" .so)
libname=${libname#lib}
flags=(-std=c11 -Wall -Wextra -Werror -Wno-unused-variable -Wno-unused-but-set-variable -I "$include")
fail=0
for src in "$tmp"/*.c; do
  [ -e "$src" ] || continue
  stem=${src%.c}
  where=$(cat "$stem.where")
  if [ "$(cat "$stem.kind")" = fragment ]; then
    "$cc" "${flags[@]}" -c "$src" -o "$stem.o" 2> "$stem.err" ||
      { echo "$where: does not compile"; cat "$stem.err"; fail=1; }
    continue
  fi
  if ! "$cc" "${flags[@]}" "$src" -o "$stem.bin" -L "$libdir" -l"$libname" -Wl,-rpath,"$libdir" -lm 2> "$stem.err"; then
    echo "$where: does not compile"; cat "$stem.err"; fail=1; continue
  fi
  mkdir -p "$stem.run"
  if ! (cd "$stem.run" && "$stem.bin" > "$stem.got" 2> "$stem.err"); then
    echo "$where: the program fails"; cat "$stem.err"; fail=1; continue
  fi
  if [ -e "$stem.out" ] && ! diff -u "$stem.out" "$stem.got" > "$stem.diff"; then
    echo "$where: the program prints other than the page shows:"; cat "$stem.diff"; fail=1
  fi
done
echo "$(ls "$tmp"/*.c 2> /dev/null | wc -l) blocks of C checked"
exit $fail
