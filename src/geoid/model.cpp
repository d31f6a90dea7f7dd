/*
 * Copies the model's working state UNDAKT and the datum step UNDTRA into the undulation entries of
 * a slot and back, so models can wait in slots while one is worked on at a time. save writes the
 * integer fields to kmo, the rotation, scale and translations to qmo, and the counts and array
 * addresses to imo. restore reads the same entries in the same layout. Addresses are kept as
 * integers, so a restored model reads the host's arrays at the places they had when it was saved.
 */
#include "geoid/model.h"

#include <cstdint>

#include "geoid/datum_step.h"
#include "grids/slots.h"
#include "registry/tm_system.h"

namespace palvek::geoid {

namespace detail {
// Namespace-scope storage, so it starts zero-initialized: kind 0 is kNoModel.
WorkingState UNDAKT;
}

namespace {

using detail::UNDAKT;
using detail::UNDTRA;
using grids::imo;
using grids::kmo;
using grids::qmo;

// Undulation entries of a slot.
namespace kmo_entry {
constexpr int kKind = 11;
constexpr int kTransformation = 12;
constexpr int kNsysd = 13;
constexpr int kGeographic = 14;
constexpr int kNsysu = 15;
constexpr int kZone = 16;
constexpr int kNodes = 17;
}  // namespace kmo_entry

namespace qmo_entry {
constexpr int kRotation = 11;  // 11..19, row by row
constexpr int kScale = 20;
constexpr int kTx = 21;
constexpr int kTy = 22;
constexpr int kTz = 23;
}  // namespace qmo_entry

namespace imo_entry {
constexpr int kN = 21;
constexpr int kYsu = 22;
constexpr int kXsu = 23;
constexpr int kRsu = 24;
constexpr int kTrend = 25;
constexpr int kNhull = 26;
constexpr int kPy = 27;
constexpr int kPx = 28;
constexpr int kHra = 29;
}  // namespace imo_entry

// A pointer taken through std::intptr_t and back is the same pointer, which is how an address fits
// an integer imo entry.
template <class T>
std::intptr_t location(const T* p) {
  return reinterpret_cast<std::intptr_t>(p);
}

template <class T>
const T* at_location(std::intptr_t v) {
  return reinterpret_cast<const T*>(v);
}

// The unit and transformation_code are not written, so a later restore leaves whatever the working
// state held in them.
void save(int n) {
  const WorkingState& w = UNDAKT;
  kmo(n, kmo_entry::kKind) = w.kind;
  kmo(n, kmo_entry::kTransformation) = w.transformation;
  kmo(n, kmo_entry::kNsysd) = w.NSYSD;
  kmo(n, kmo_entry::kGeographic) = w.geographic;
  kmo(n, kmo_entry::kNsysu) = w.NSYSU;
  kmo(n, kmo_entry::kZone) = w.KSTR;
  kmo(n, kmo_entry::kNodes) = w.nodes;
  // The nine rotation elements fill entries 11..19, which is why the scale follows at 20.
  for (int k = 0; k < 9; ++k) qmo(n, qmo_entry::kRotation + k) = UNDTRA.R[static_cast<std::size_t>(k)];
  qmo(n, qmo_entry::kScale) = UNDTRA.m;
  qmo(n, qmo_entry::kTx) = UNDTRA.tx;
  qmo(n, qmo_entry::kTy) = UNDTRA.ty;
  qmo(n, qmo_entry::kTz) = UNDTRA.tz;
  imo(n, imo_entry::kN) = w.N;
  imo(n, imo_entry::kYsu) = location(w.YSU);
  imo(n, imo_entry::kXsu) = location(w.XSU);
  imo(n, imo_entry::kRsu) = location(w.RSU);
  imo(n, imo_entry::kTrend) = location(w.trend);
  imo(n, imo_entry::kNhull) = w.NHULL;
  imo(n, imo_entry::kPy) = location(w.PY);
  imo(n, imo_entry::kPx) = location(w.PX);
  imo(n, imo_entry::kHra) = location(w.HRA);
}

void restore(int n) {
  WorkingState& w = UNDAKT;
  w.kind = kmo(n, kmo_entry::kKind);
  w.transformation = kmo(n, kmo_entry::kTransformation);
  w.NSYSD = kmo(n, kmo_entry::kNsysd);
  w.geographic = kmo(n, kmo_entry::kGeographic);
  w.NSYSU = kmo(n, kmo_entry::kNsysu);
  w.KSTR = kmo(n, kmo_entry::kZone);
  w.nodes = kmo(n, kmo_entry::kNodes);
  for (int k = 0; k < 9; ++k) UNDTRA.R[static_cast<std::size_t>(k)] = qmo(n, qmo_entry::kRotation + k);
  UNDTRA.m = qmo(n, qmo_entry::kScale);
  UNDTRA.tx = qmo(n, qmo_entry::kTx);
  UNDTRA.ty = qmo(n, qmo_entry::kTy);
  UNDTRA.tz = qmo(n, qmo_entry::kTz);
  // The counts were saved from 32-bit fields.
  w.N = static_cast<int32_t>(imo(n, imo_entry::kN));
  w.YSU = at_location<double>(imo(n, imo_entry::kYsu));
  w.XSU = at_location<double>(imo(n, imo_entry::kXsu));
  w.RSU = at_location<double>(imo(n, imo_entry::kRsu));
  w.trend = at_location<double>(imo(n, imo_entry::kTrend));
  w.NHULL = static_cast<int32_t>(imo(n, imo_entry::kNhull));
  w.PY = at_location<double>(imo(n, imo_entry::kPy));
  w.PX = at_location<double>(imo(n, imo_entry::kPx));
  w.HRA = at_location<float>(imo(n, imo_entry::kHra));
}

}  // namespace

// model is used as given; any mode other than kSave or kRestore passes both branches.
void UNDORG(int32_t model, int32_t mode) {
  if (mode == kSave) {
    save(model);
  } else if (mode == kRestore) {
    restore(model);
  }
}

// Example: a projected file (geographic 0) loaded without datum step (transformation 0), with zone
// 4 equal to KSTR 4 and NSYSD and NSYSU of one definition, gives true; the registry is asked only
// when the three field tests pass.
bool same_coordinates_as_host(const WorkingState& w, int32_t zone) {
  return w.geographic != 1 && w.transformation != 1 && zone == w.KSTR && registry::same_tm_definition(w.NSYSD, w.NSYSU);
}

}  // namespace palvek::geoid
