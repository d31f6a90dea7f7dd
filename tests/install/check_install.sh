#!/usr/bin/env bash
# Installs the library as a user would and builds hosts from the installed files alone.
#  - This build into a plain prefix, without touching the build folder (its install manifest
#    stays as it was), and the tree moved elsewhere: hosts linked through the pkg-config file
#    and through the CMake package, and one that loads the library at run time.
#  - The same sources configured anew with the prefix /usr and installed through DESTDIR, as a
#    distribution packages them: hosts through pkg-config (PKG_CONFIG_PATH set to the library
#    folder of the build's architecture), with -rpath and with LD_LIBRARY_PATH (under qemu's
#    user mode passed with -E), and through the CMake package.
# Each installed tree must hold exactly the expected files, each ELF file of the build's
# class and machine.
# Usage: check_install.sh <build folder> <source folder> <bits> <build type> <generator>
#        <C compiler> <C++ compiler> <compiler launcher> <emulator>
set -u
build=$1 source=$2 bits=$3 build_type=$4 generator=$5 cc=$6 cxx=$7 launcher=$8 emulator=$9
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
name=palvek$bits
host_flags=()
toolchain=()
if [ "$bits" = 32 ]; then
  host_flags=(-m32)
  toolchain=(-DCMAKE_TOOLCHAIN_FILE="$source/cmake/i386-linux-gnu.cmake")
  elf_class=ELF32 elf_machine="Intel 80386" multiarch=i386-linux-gnu
else
  elf_class=ELF64 elf_machine="Advanced Micro Devices X86-64" multiarch=x86_64-linux-gnu
fi
config=$(echo "${build_type:-noconfig}" | tr '[:upper:]' '[:lower:]')
manifest_before=$(stat -c '%s %Y' "$build/install_manifest.txt" 2> /dev/null || echo none)

# The files an install must put under the prefix, library folder $1.
expected_files() {
  local libdir=$1 page
  echo "include/palvek.h"
  echo "$libdir/lib$name.so"
  echo "$libdir/pkgconfig/$name.pc"
  echo "$libdir/cmake/palvek/palvek-config.cmake"
  echo "$libdir/cmake/palvek/palvek-config-version.cmake"
  echo "$libdir/cmake/palvek/$name-targets.cmake"
  echo "$libdir/cmake/palvek/$name-targets-$config.cmake"
  # One palvek-scramble under a prefix, the x86-64 one.
  [ "$bits" = 64 ] && echo "bin/palvek-scramble"
  for page in "$source"/docs/*.md; do echo "share/doc/palvek/$(basename "$page")"; done
}

# Compares the tree under prefix $1 with the expected files of library folder $2, and the ELF
# class and machine of every ELF file in it with the build's.
check_tree() {
  local prefix=$1 libdir=$2 f
  expected_files "$libdir" | sort > "$tmp/expected"
  (cd "$prefix" && find . -type f -o -type l) | sed 's|^\./||' | sort > "$tmp/installed"
  if ! diff -u "$tmp/expected" "$tmp/installed" > "$tmp/files.diff"; then
    echo "$prefix: the installed files differ from the expected ones (- expected, + installed):"
    cat "$tmp/files.diff"
    fail=1
  fi
  while read -r f; do
    [ "$(head -c 4 "$prefix/$f" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    local class machine
    class=$(readelf -h "$prefix/$f" | sed -n 's/^ *Class: *//p')
    machine=$(readelf -h "$prefix/$f" | sed -n 's/^ *Machine: *//p')
    if [ "$class" != "$elf_class" ] || [ "$machine" != "$elf_machine" ]; then
      echo "$prefix/$f: $class, $machine instead of $elf_class, $elf_machine"
      fail=1
    fi
  done < "$tmp/installed"
}

# Builds examples/linked_host.c through pkg-config with PKG_CONFIG_PATH $1 and runs it; the
# pkg-config file must name the library folder $2.
pkg_config_host() {
  local path=$1 libdir=$2 found
  found=$(PKG_CONFIG_PATH=$path pkg-config --variable=libdir "$name") ||
    { echo "pkg-config does not find $name in $path"; fail=1; return; }
  [ "$(realpath -m "$found")" = "$(realpath -m "$libdir")" ] ||
    { echo "pkg-config's libdir is $found, not $libdir"; fail=1; }
  # shellcheck disable=SC2046
  if "$cc" "${host_flags[@]}" -std=c11 -Wall -Wextra -Werror "$source/examples/linked_host.c" -o "$tmp/pc_host" \
      $(PKG_CONFIG_PATH=$path pkg-config --cflags --libs "$name") -Wl,-rpath,"$found"; then
    # shellcheck disable=SC2086
    $emulator "$tmp/pc_host" > /dev/null || { echo "the host linked through $path fails"; fail=1; }
  else
    echo "the host does not build through pkg-config in $path"; fail=1
  fi
}

# Builds examples/linked_host.c as a CMake project with find_package(palvek) under prefix $1
# and runs it; the package must be found in the folder $2.
cmake_host() {
  local prefix=$1 package_dir=$2 host=$tmp/cmake_host
  rm -rf "$host"
  mkdir -p "$host/src"
  cp "$source/examples/linked_host.c" "$host/src/"
  cat > "$host/src/CMakeLists.txt" << EOF
cmake_minimum_required(VERSION 3.16)
project(host C)
find_package(palvek REQUIRED)
message(STATUS "palvek package: \${palvek_DIR}")
add_executable(linked_host linked_host.c)
target_link_libraries(linked_host PRIVATE palvek::$name)
EOF
  if ! cmake -S "$host/src" -B "$host/build" -G "$generator" -DCMAKE_C_COMPILER="$cc" "${toolchain[@]}" \
      -DCMAKE_PREFIX_PATH="$prefix" > "$host/configure.log" 2>&1 ||
     ! cmake --build "$host/build" > "$host/build.log" 2>&1; then
    cat "$host/configure.log" "$host/build.log" 2> /dev/null
    echo "the CMake host does not build with the package under $prefix"; fail=1; return
  fi
  found=$(sed -n 's/^-- palvek package: //p' "$host/configure.log")
  [ "$(realpath -m "$found")" = "$(realpath -m "$package_dir")" ] ||
    { echo "find_package(palvek) took $found, not $package_dir"; fail=1; }
  # shellcheck disable=SC2086
  $emulator "$host/build/linked_host" > /dev/null || { echo "the CMake host under $prefix fails"; fail=1; }
}

# Builds examples/linked_host.c through pkg-config with PKG_CONFIG_PATH $1 but without -rpath,
# as the README's hosts that rely on the loader's path: it must not find the library in the
# folder $2 on its own (no loader looks into an installed tree under a temporary folder), and
# must run with that folder in LD_LIBRARY_PATH, given to the program as the README says: under
# qemu's user mode with `-E LD_LIBRARY_PATH=...` after the emulator's own options, natively in
# the environment.
library_path_host() {
  local path=$1 libdir=$2
  # shellcheck disable=SC2046
  if ! "$cc" "${host_flags[@]}" -std=c11 -Wall -Wextra -Werror "$source/examples/linked_host.c" \
      -o "$tmp/path_host" $(PKG_CONFIG_PATH=$path pkg-config --cflags --libs "$name"); then
    echo "the host without -rpath does not build through pkg-config in $path"; fail=1; return
  fi
  # shellcheck disable=SC2086
  if env -u LD_LIBRARY_PATH $emulator "$tmp/path_host" > /dev/null 2>&1; then
    echo "the host without -rpath found lib$name.so without being told where"; fail=1
  fi
  if [ -n "$emulator" ]; then
    # shellcheck disable=SC2086
    env -u LD_LIBRARY_PATH $emulator -E LD_LIBRARY_PATH="$libdir" "$tmp/path_host" > /dev/null ||
      { echo "$emulator -E LD_LIBRARY_PATH=$libdir does not run the host"; fail=1; }
  else
    LD_LIBRARY_PATH=$libdir "$tmp/path_host" > /dev/null ||
      { echo "LD_LIBRARY_PATH=$libdir does not run the host"; fail=1; }
  fi
}

# --- this build, plain prefix -----------------------------------------------------------------
# cmake --install would write install_manifest.txt into the build folder: run its install
# script with the manifest sent to the temporary folder instead.
sed "s|file(WRITE \"$build/\${CMAKE_INSTALL_MANIFEST}\"|file(WRITE \"$tmp/\${CMAKE_INSTALL_MANIFEST}\"|" \
  "$build/cmake_install.cmake" > "$tmp/cmake_install.cmake"
if grep -q "file(WRITE \"$build/" "$tmp/cmake_install.cmake" || ! grep -q "file(WRITE \"$tmp/" "$tmp/cmake_install.cmake"; then
  echo "$build/cmake_install.cmake: no install manifest written where this test expects it"; exit 1
fi
plain=$tmp/plain
cmake -DCMAKE_INSTALL_PREFIX="$plain" -DCMAKE_INSTALL_CONFIG_NAME="$build_type" -P "$tmp/cmake_install.cmake" \
  > "$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }
check_tree "$plain" lib
# Move the installed tree: the pkg-config file and the CMake package find their prefix from
# where they lie.
mv "$plain" "$tmp/moved"
plain=$tmp/moved
pkg_config_host "$plain/lib/pkgconfig" "$plain/lib"
cmake_host "$plain" "$plain/lib/cmake/palvek"
if "$cc" "${host_flags[@]}" -std=c11 -Wall -Wextra -Werror "$source/examples/host.c" -o "$tmp/host" -ldl; then
  # shellcheck disable=SC2086
  LD_LIBRARY_PATH=$plain/lib $emulator "$tmp/host" > "$tmp/host.out" ||
    { cat "$tmp/host.out"; echo "the run-time host fails"; fail=1; }
else
  echo "examples/host.c does not build on its own"; fail=1
fi

# --- the sources configured for the prefix /usr, installed through DESTDIR ----------------------
usr_build=$tmp/usr-build
if [ -e /etc/debian_version ]; then
  usr_libdir=lib/$multiarch
elif [ "$bits" = 64 ]; then
  usr_libdir=lib64
else
  usr_libdir=lib
fi
if cmake -S "$source" -B "$usr_build" -G "$generator" -DPALVEK_BITS="$bits" -DPALVEK_TESTS=OFF -DPALVEK_BENCH=OFF \
      -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
      -DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
      -DCMAKE_INSTALL_PREFIX=/usr > "$tmp/usr-configure.log" 2>&1 &&
   cmake --build "$usr_build" --parallel 3 > "$tmp/usr-build.log" 2>&1 &&
   DESTDIR=$tmp/dest cmake --install "$usr_build" > "$tmp/usr-install.log" 2>&1; then
  check_tree "$tmp/dest/usr" "$usr_libdir"
  pkg_config_host "$tmp/dest/usr/$usr_libdir/pkgconfig" "$tmp/dest/usr/$usr_libdir"
  library_path_host "$tmp/dest/usr/$usr_libdir/pkgconfig" "$tmp/dest/usr/$usr_libdir"
  cmake_host "$tmp/dest/usr" "$tmp/dest/usr/$usr_libdir/cmake/palvek"
else
  tail -n 30 "$tmp/usr-configure.log" "$tmp/usr-build.log" "$tmp/usr-install.log" 2> /dev/null
  echo "the $bits-bit library does not configure, build and install with the prefix /usr"; fail=1
fi

manifest_after=$(stat -c '%s %Y' "$build/install_manifest.txt" 2> /dev/null || echo none)
[ "$manifest_before" = "$manifest_after" ] ||
  { echo "$build/install_manifest.txt changed ($manifest_before, now $manifest_after)"; fail=1; }
exit $fail
