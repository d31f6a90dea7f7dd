/*
 * Runs every registered case and prints each output as one line of case name, label and value.
 * Registrars in the case files fill a name-keyed map during static initialisation, and main walks
 * it in key order. Reals use %.17g, which is enough digits to tell any two doubles apart, so the
 * 32-bit and 64-bit texts can be compared directly.
 */
#include <cstdio>
#include <map>
#include <string>

#include "conformance.h"

namespace conformance {

namespace {
// A function-local static is built on first use, so registrars in other files can add to it during
// static initialisation.
std::map<std::string, CaseFn>& cases() {
  static std::map<std::string, CaseFn> all;
  return all;
}
}  // namespace

// emplace keeps the first function registered under a name and ignores later ones.
Registrar::Registrar(const char* name, CaseFn fn) { cases().emplace(name, fn); }

void Out::real(const char* label, double v) const { std::printf("%s %s %.17g\n", case_.c_str(), label, v); }
// Widened to long to match %ld on both builds.
void Out::integer(const char* label, int32_t v) const { std::printf("%s %s %ld\n", case_.c_str(), label, static_cast<long>(v)); }
void Out::text(const char* label, const char* s, std::size_t n) const {
  // The precision limits output to n bytes, so no terminator is needed, but a NUL among those
  // bytes ends the printed text early.
  std::printf("%s %s \"%.*s\"\n", case_.c_str(), label, static_cast<int>(n), s);
}

}  // namespace conformance

int main() {
  // Each case gets an Out carrying its own name, which prefixes every line it prints.
  for (const auto& [name, fn] : conformance::cases()) fn(conformance::Out(name));
  return 0;
}
