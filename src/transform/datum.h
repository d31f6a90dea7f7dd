#pragma once
// Fixed datum formulas between DHDN and ETRS89 and between DHDN and ED50, acting directly on
// latitude and longitude in decimal degrees. They are closed approximations, not
// seven-parameter transformations: ETRS89 <-> DHDN is a scaled affine map about latitude 50
// degrees (each direction with constants of its own, so the way back is not the exact
// inverse; a round trip over Germany stays within about 0.0011"), ED50 <-> DHDN a constant
// shift of 1.9" in latitude and -1.2" in longitude.
namespace palvek::datum {

struct Geographic {
  double phi;  // latitude, degrees
  double lam;  // longitude, degrees east
};

// Direction 1: from the first datum of the name (etrs89, ed50) into dhdn; direction 2: from
// dhdn into the first datum; any other direction writes nothing. Both input values are read
// before an output is written.
void ETRSDHDN(Geographic& etrs89, Geographic& dhdn, int idir);
void ED50DHDN(Geographic& ed50, Geographic& dhdn, int idir);

}  // namespace palvek::datum
