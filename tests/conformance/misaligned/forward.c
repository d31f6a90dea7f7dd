/*
 * The C half of the misaligned-call trampolines: loads the real library, finds each routine
 * by name, and says how far past a 16-byte boundary the calls are made.
 *
 * PALVEK_STACK_OFFSET (0, 4, 8 or 12) chooses the offset. At load, a probe called through the
 * same forwarding checks that the offset is really the one in force; at exit, every routine of
 * the interface must have been called through the trampolines at least once, so that a routine
 * added to the library without a call in the program is noticed.
 */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define PALVEK_TRAMPOLINE(name, index) #name,
static const char* const kNames[] = {
#include "misaligned_names.inc"
};
#undef PALVEK_TRAMPOLINE
enum { kCount = sizeof kNames / sizeof kNames[0] };

static void* g_library;
static void* g_targets[kCount];
static unsigned char g_called[kCount];
static int g_offset = -1;

__attribute__((visibility("hidden"))) int palvek_misaligned_stack_probe(void);
__attribute__((visibility("hidden"))) int palvek_misaligned_probe_call(void);

static void fail(const char* what, const char* detail) {
  fprintf(stderr, "misaligned calls: %s%s\n", what, detail);
  _exit(2);
}

__attribute__((visibility("hidden"))) int palvek_misaligned_offset(void) {
  if (g_offset < 0) {
    const char* s = getenv("PALVEK_STACK_OFFSET");
    if (s == NULL) fail("PALVEK_STACK_OFFSET is not set", "");
    if (strcmp(s, "0") == 0) g_offset = 0;
    else if (strcmp(s, "4") == 0) g_offset = 4;
    else if (strcmp(s, "8") == 0) g_offset = 8;
    else if (strcmp(s, "12") == 0) g_offset = 12;
    else fail("PALVEK_STACK_OFFSET must be 0, 4, 8 or 12, not ", s);
  }
  return g_offset;
}

__attribute__((visibility("hidden"))) void* palvek_misaligned_target(int index) {
  if (index < 0) return (void*)&palvek_misaligned_stack_probe;
  if (index >= kCount) fail("bad routine index", "");
  if (g_targets[index] == NULL) {
    if (g_library == NULL) {
      g_library = dlopen(PALVEK_REAL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
      if (g_library == NULL) fail("cannot load the library: ", dlerror());
    }
    g_targets[index] = dlsym(g_library, kNames[index]);
    if (g_targets[index] == NULL) fail("routine not exported: ", kNames[index]);
  }
  g_called[index] = 1;
  return g_targets[index];
}

__attribute__((constructor)) static void check_offset(void) {
  const int want = palvek_misaligned_offset();
  const int got = palvek_misaligned_probe_call();
  if (got != want) {
    fprintf(stderr, "misaligned calls: the stack is %d bytes past a 16-byte boundary, not %d\n", got, want);
    _exit(2);
  }
}

__attribute__((destructor)) static void check_coverage(void) {
  int missing = 0;
  for (int i = 0; i < kCount; ++i)
    if (!g_called[i]) {
      fprintf(stderr, "misaligned calls: %s was never called\n", kNames[i]);
      missing = 1;
    }
  if (missing) _exit(3);
}
