#!/usr/bin/env bash
# Installs a build into a temporary prefix and builds hosts from there as a user would: one
# linked through the installed pkg-config file, one that loads the installed library at run
# time, each built only from the installed files and the examples.
# Usage: check_install.sh <build folder> <C compiler> <source folder> <library name> <C flags> <emulator>
set -u
build=$1 cc=$2 source=$3 name=$4 cflags=$5 emulator=$6
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" || { cat "$tmp/install.log"; exit 1; }
[ -f "$prefix/include/palvek.h" ] || { echo "not installed: include/palvek.h"; fail=1; }
[ -n "$(find "$prefix" -name "lib$name.so")" ] || { echo "no lib$name.so under the prefix"; exit 1; }
# Move the installed tree: the pkg-config file finds its prefix from where it lies.
mv "$prefix" "$tmp/moved"
prefix=$tmp/moved
pc=$(find "$prefix" -name "$name.pc")
[ -n "$pc" ] || { echo "no $name.pc under the prefix"; exit 1; }
PKG_CONFIG_PATH=$(dirname "$pc")
export PKG_CONFIG_PATH
libdir=$(pkg-config --variable=libdir "$name")
[ -f "$libdir/lib$name.so" ] || { echo "pkg-config's libdir $libdir holds no lib$name.so"; fail=1; }
# shellcheck disable=SC2046,SC2086
if $cc $cflags -std=c11 -Wall -Wextra -Werror "$source/examples/linked_host.c" -o "$tmp/linked_host" \
    $(pkg-config --cflags --libs "$name") -Wl,-rpath,"$libdir"; then
  # shellcheck disable=SC2086
  $emulator "$tmp/linked_host" || { echo "the linked host fails"; fail=1; }
else
  echo "the linked host does not build against the installed files"; fail=1
fi
# shellcheck disable=SC2086
if $cc $cflags -std=c11 -Wall -Wextra -Werror "$source/examples/host.c" -o "$tmp/host" -ldl; then
  # shellcheck disable=SC2086
  LD_LIBRARY_PATH=$libdir $emulator "$tmp/host" > "$tmp/host.out" || { cat "$tmp/host.out"; echo "the run-time host fails"; fail=1; }
else
  echo "examples/host.c does not build on its own"; fail=1
fi
exit $fail
