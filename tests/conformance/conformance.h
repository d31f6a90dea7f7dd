#pragma once
// Conformance table: each case calls exported routines with fixed arguments and prints every
// output. The 32-bit and the 64-bit builds must print the same text, bit for bit.
#include <cstdint>
#include <string>

namespace conformance {

class Out {
 public:
  explicit Out(std::string case_name) : case_(std::move(case_name)) {}
  void real(const char* label, double v) const;  // 17 significant digits
  void integer(const char* label, int32_t v) const;
  void text(const char* label, const char* s, std::size_t n) const;

 private:
  std::string case_;
};

using CaseFn = void (*)(const Out&);
struct Registrar {
  Registrar(const char* name, CaseFn fn);
};

}  // namespace conformance

// Defines and registers a case; cases run in the order of their names.
#define CONFORMANCE_CASE(id)                                        \
  static void id(const conformance::Out&);                          \
  static const conformance::Registrar id##_registrar(#id, id);      \
  static void id(const conformance::Out& out)
