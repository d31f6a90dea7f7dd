#pragma once
// The undulation model: its working state UNDAKT, kept while a load or a query runs, and its
// copy in the undulation entries 11 to 29 of a slot of the model slot table between calls.
//
// A model is of one of two kinds. Support points: the undulations at N points of the host's
// system as a multiquadric surface over a trend plane (the host's arrays YSU, XSU and the
// coefficients RSU, the plane behind the N distance coefficients), with the boundary polygon
// PY, PX of NHULL vertices. Grid: the node values in the host's array HRA, with the geometry in
// the slot's grid entries, on the file's reference system NSYSD (geographic, or projected in
// the zone KSTR of the grid origin). The model remembers where the host's arrays are; the host
// keeps them alive and unchanged from the load until its last query.
#include <cstdint>

#include "text/text.h"

namespace palvek::geoid {

// Model kinds.
inline constexpr int32_t kNoModel = 0;
inline constexpr int32_t kSupportPoints = 1;
inline constexpr int32_t kGrid = 2;

inline constexpr int kTransformationCodeLength = 20;

struct WorkingState {
  int32_t unit;                                      // unit of the file being loaded
  char transformation_code[kTransformationCodeLength];  // number of the selected datum transformation, as text
  int32_t kind;                                      // kNoModel, kSupportPoints or kGrid
  int32_t transformation;                            // 1: the load went through the datum step
  int32_t NSYSD;                                     // system number of the file's reference system
  int32_t geographic;                                // 1: the file's coordinates are geographic
  int32_t NSYSU;                                     // the host's system number
  int32_t KSTR;                                      // zone (see above)
  int32_t N;                                         // support points
  int32_t NHULL;                                     // vertices of the boundary polygon
  const double* YSU;                                 // first coordinates of the support points (N)
  const double* XSU;                                 // second coordinates (N)
  const double* RSU;                                 // distance coefficients (N)
  const double* trend;                               // the trend plane, element N + 1 of RSU (3)
  const double* PY;                                  // boundary polygon (NHULL)
  const double* PX;
  const float* HRA;                                  // grid nodes
  int32_t nodes;                                     // node count NX*NY of the loaded grid
};

namespace detail {
extern WorkingState UNDAKT;  // zero at load
}

// True when a point of the file's projected system in zone `zone` has the same coordinates in
// the host's system in the model's zone KSTR: projected positions, no datum step, the host's
// and the file's systems the same definition, and the point's zone the model's. Converting it
// through latitude and longitude would then only add the rounding of the two conversions, which
// moves points on the edge of a grid or on a vertex of the boundary polygon off it; the model
// uses such a point as given.
bool same_coordinates_as_host(const WorkingState& w, int32_t zone);

// UNDORG modes.
inline constexpr int32_t kSave = 1;
inline constexpr int32_t kRestore = 2;

// UNDORG: copies the working state and the datum step into the undulation entries of slot
// `model` (mode 1) or back (mode 2); any other mode does nothing. The caller checks model
// (1..10). The unit and the transformation code serve the load only and are not kept.
void UNDORG(int32_t model, int32_t mode);

}  // namespace palvek::geoid
