/*
 * Checks how UNDBLO reads a support-point block, the lines after an "UNDU" line, into host arrays
 * sized exactly to NPMAX. run_block opens a generated file at its "UNDU" line, sets up the working
 * state and calls UNDBLO once. It returns the points, the error code, the end flag, the record
 * count and the line left in the buffer. Table cases and single tests compare these with the
 * stored messages and with the active model kind in UNDAKT. Other tests cover CR LF line ends,
 * overflow of NPMAX, scrambled "CODE" blocks, a datum step and a host system that cannot be
 * converted to.
 */
#include "geoid/support_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "geoid/datum_step.h"
#include "geoid/messages.h"
#include "geoid/model.h"
#include "geoid/scramble.h"
#include "palvek.h"
#include "support/registry.h"
#include "support/undulation_files.h"

namespace {

namespace geoid = palvek::geoid;
using palvek_test::load_messages;
using palvek_test::StoredMessage;

// The unit number under which run_block opens each file and which it closes after reading.
constexpr int32_t kUnit = 41;
constexpr int32_t kHost = 1;       // the host's Gauss-Krueger system on Bessel's ellipsoid
constexpr int32_t kFile = 2;       // the file's system, the same projection and ellipsoid
constexpr int32_t kZone = 3;       // the host's zone (central meridian 9 E)

// A point as the file states it: the position in the file's system (projected) or latitude and
// longitude in degrees (geographic), and the undulation.
struct Expected {
  double a, b, u;
};

struct Case {
  std::string name;
  // 1 means the lines give degree-minute-second angles and check_points converts the expected
  // points to host coordinates; 0 means projected positions compared directly.
  int geographic;
  std::vector<std::string> block;  // the lines after the "UNDU" line (line 1 of the file)
  int32_t npmax;
  std::vector<Expected> points;
  // The code UNDBLO leaves in its error argument: 0, or the kind of fault met in the block.
  int32_t ierr;
  std::vector<std::pair<int32_t, int32_t>> messages;  // (code, record)
  // The value UNDBLO returns: kBlockContinues when a line after the block was read and left in the
  // buffer, kReadingEnds when reading stops.
  int32_t end_flag;
  int32_t record;       // lines consumed when the block returns
  std::string next = {};  // the line left in the buffer with end flag 0
};

// Both systems get the same arguments, so a position in the file's system maps onto the host's
// unchanged up to rounding, which check_points relies on.
void define_systems() {
  palvek_test::define_file_system(kHost, 1, 1);
  palvek_test::define_file_system(kFile, 1, 1);
}

// Host coordinates of a geographic point, through the exported conversion into zone 3.
void host_position(double phi, double lam, double& y, double& x) {
  // ierr starts at -1 so that a conversion that never writes it fails the assertion instead of
  // passing as 0.
  int32_t zone = kZone, ierr = -1;
  const int32_t mode = 3;
  GEGGKO(&kHost, &phi, &lam, &zone, &y, &x, &mode, &ierr);
  ASSERT_EQ(ierr, 0);
}

struct BlockRun {
  int32_t end_flag = -1, record = 0, ierr = 0, n = 0;
  std::vector<double> ysu, xsu, usu;
  std::string zeil;
};

BlockRun run_block(const std::string& name, const std::string& bytes, int geographic, int32_t npmax,
              int32_t transformation = 0, int32_t nsysu = kHost) {
  // Each array starts filled with -1.0, so slots UNDBLO does not fill stay recognisable.
  BlockRun r;
  palvek_test::BlockStart b = palvek_test::open_at(kUnit, name, bytes, "UNDU");
  EXPECT_TRUE(b.found);
  palvek_test::set_up_working_state(kUnit, kFile, nsysu, kZone, geographic, transformation);
  // Every host array at its exact size.
  r.ysu.assign(static_cast<std::size_t>(npmax), -1.0);
  r.xsu.assign(static_cast<std::size_t>(npmax), -1.0);
  r.usu.assign(static_cast<std::size_t>(npmax), -1.0);
  // The count starts at the record number of the "UNDU" line, and UNDBLO advances it by every line
  // it consumes.
  r.record = b.record;
  r.end_flag = geoid::UNDBLO({npmax, r.ysu, r.xsu, r.usu, r.n}, b.zeil, r.record, r.ierr);
  // The buffer is copied at its fixed column width and stripped of trailing blanks, so a left-over
  // line compares equal to plain text such as "NEXT 1".
  r.zeil.assign(b.zeil, palvek::core::kLineColumns);
  while (!r.zeil.empty() && r.zeil.back() == ' ') r.zeil.pop_back();
  palvek::core::close_unit(kUnit);
  return r;
}

void check_points(const BlockRun& r, const std::vector<Expected>& points, int geographic) {
  ASSERT_EQ(r.n, static_cast<int32_t>(points.size()));
  for (std::size_t k = 0; k < points.size(); ++k) {
    SCOPED_TRACE("point " + std::to_string(k + 1));
    double y = points[k].a, x = points[k].b;
    if (geographic == 1) host_position(points[k].a, points[k].b, y, x);
    // The same system on both sides: the file positions come back within 0.1 mm.
    EXPECT_NEAR(r.ysu[k], y, 1e-4);
    EXPECT_NEAR(r.xsu[k], x, 1e-4);
    // Exact equality: with the same system on both sides and no datum step, the undulation passes
    // through unchanged.
    EXPECT_EQ(r.usu[k], points[k].u);
  }
}

const std::string kPlainA = "A 3505000.000 5800000.000 47.100";
const std::string kPlainB = "B 3506000.000 5801000.000 47.200";

std::vector<Case> cases() {
  // The "-0" degree field makes the whole angle southern: 0 degrees 30 minutes 15 seconds gives
  // -30.25/60 = -0.50416... degrees.
  const double south = -(30.0 + 15.0 / 60.0) / 60.0;
  // Whole-number seconds without a point take three implied decimals, as "47123" reads 47.123, so
  // "15" is 0.015 seconds, while "155.0E-1" reads 15.5 seconds.
  const double north = 52.0 + (30.0 + 0.015 / 60.0) / 60.0;
  const double north_exp = 52.0 + (30.0 + 15.5 / 60.0) / 60.0;
  std::vector<Case> c;
  // Record 5: "UNDU" is 1, then three block lines and "NEXT 1", which UNDBLO reads and leaves in
  // the buffer.
  c.push_back({"implied decimals", 0,
               {"P1 3505000000 5800000000 47123", "P2 3505000.5 5800000.25 47.5", "ENDE", "NEXT 1"}, 10,
               {{3505000.0, 5800000.0, 47.123}, {3505000.5, 5800000.25, 47.5}}, 0, {}, geoid::kBlockContinues, 5,
               "NEXT 1"});
  c.push_back({"signs of geographic angles", 1,
               {"S -0 30 15.000 9 0 0 40.0", "N 52 30 15 9 0 0 41.0", "E 52 30 155.0E-1 9 0 0 42.0",
                "M 52 -30 15.0 9 0 0 43.0", "ende"},
               10,
               {{south, 9.0, 40.0}, {north, 9.0, 41.0}, {north_exp, 9.0, 42.0}, {-(52.0 + (30.0 + 15.0 / 60.0) / 60.0), 9.0, 43.0}},
               0, {}, geoid::kReadingEnds, 6});
  // Records 2 to 5 each give message 5 with their record number, the empty line included, while
  // the line with the long name still stores its point.
  c.push_back({"malformed geographic lines", 1,
               {"D 52.5 30 15 9 0 0 1.0", "W 52 30 123456789012345678901 9 0 0 1.0", "", "F 52 30 15 9 0",
                "a-name-much-longer-than-twenty-characters 52 0 0 9 0 0 1.5", "ENDE"},
               10, {{52.0, 9.0, 1.5}}, geoid::kPointLineFault, {{5, 2}, {5, 3}, {5, 4}, {5, 5}},
               geoid::kReadingEnds, 7});
  // Each of records 2 to 7 is refused with message 5, kPlainA at record 8 is stored, and "ENDE"
  // makes the count 9.
  c.push_back({"malformed projected lines", 0,
               {"O 3505000.0 10000001.0 1.0", "E5 3505000.0 5800000.0 E5", "T 3505000.0 5800000.0 12-",
                "H 1.0e999 5800000.0 1.0", "X 3505000.0 5800000.0", "L 3505000.0 5800000.0 x1", kPlainA, "ENDE"},
               10, {{3505000.0, 5800000.0, 47.1}}, geoid::kPointLineFault,
               {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}}, geoid::kReadingEnds, 9});
  // Records 2 to 5 each give message 17, while "CODE 5 x y" at record 7 gives none.
  c.push_back({"CODE records", 0,
               {"CODE", "CODE 0", "code 10", "CODE x", kPlainA, "CODE 5 x y", "ENDE"}, 10,
               {{3505000.0, 5800000.0, 47.1}}, geoid::kCodingRecordFault, {{17, 2}, {17, 3}, {17, 4}, {17, 5}},
               geoid::kReadingEnds, 8});
  // Going by the expected results, record 2 gives neither a point nor a message, record 3 gives
  // message 17, and record 5 ends the block, leaving kPlainB in the buffer at record 6.
  c.push_back({"names that are control keys", 0,
               {"kommentar 3505000.0 5800000.0 1.0", "Codex 3505000.0 5800000.0 1.0", kPlainA,
                "Endemarke 3506000.0 5801000.0 1.0", kPlainB},
               10, {{3505000.0, 5800000.0, 47.1}}, geoid::kCodingRecordFault, {{17, 3}}, geoid::kBlockContinues,
               6, kPlainB});
  c.push_back({"exactly NPMAX points", 0, {kPlainA, kPlainB, kPlainA, kPlainB, "ENDE"}, 4,
               {{3505000.0, 5800000.0, 47.1}, {3506000.0, 5801000.0, 47.2}, {3505000.0, 5800000.0, 47.1},
                {3506000.0, 5801000.0, 47.2}},
               0, {}, geoid::kReadingEnds, 6});
  // With the arrays full, a malformed line is still only a line fault (message 5), not an
  // overflow, because it is never stored.
  c.push_back({"malformed line once full", 0, {kPlainA, kPlainB, kPlainA, kPlainB, "X 1", "ENDE"}, 4,
               {{3505000.0, 5800000.0, 47.1}, {3506000.0, 5801000.0, 47.2}, {3505000.0, 5800000.0, 47.1},
                {3506000.0, 5801000.0, 47.2}},
               geoid::kPointLineFault, {{5, 6}}, geoid::kReadingEnds, 7});
  // A file ending without "ENDE" ends reading at its last line, record 3, with no error.
  c.push_back({"end of file inside the block", 0, {kPlainA, kPlainB}, 4,
               {{3505000.0, 5800000.0, 47.1}, {3506000.0, 5801000.0, 47.2}}, 0, {}, geoid::kReadingEnds, 3});
  // No line follows "UNDU", so the count stays at 1 and no point is stored.
  c.push_back({"UNDU on the last line", 0, {}, 4, {}, 0, {}, geoid::kReadingEnds, 1});
  return c;
}

TEST(SupportPointBlock, Cases) {
  define_systems();
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines{"UNDU"};
    lines.insert(lines.end(), c.block.begin(), c.block.end());
    const BlockRun r = run_block("block.und", palvek_test::undulation_text(lines), c.geographic, c.npmax);
    check_points(r, c.points, c.geographic);
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_EQ(r.end_flag, c.end_flag);
    EXPECT_EQ(r.record, c.record);
    // The buffer's content is only specified when the block hands a following line back.
    if (c.end_flag == geoid::kBlockContinues) {
      EXPECT_EQ(r.zeil, c.next);
    }
    std::vector<std::pair<int32_t, int32_t>> got;
    for (const StoredMessage& m : load_messages()) got.push_back({m.code, m.record});
    EXPECT_EQ(got, c.messages);
    // The active model becomes support points whenever at least one point was stored, even when
    // the block also reported a fault.
    EXPECT_EQ(geoid::detail::UNDAKT.kind, c.points.empty() ? geoid::kNoModel : geoid::kSupportPoints);
  }
}

TEST(SupportPointBlock, CrLfLineEnds) {
  define_systems();
  // Lines ending in CR LF must read the same as plain ones, with no CR left in the buffered "NEXT"
  // line.
  const std::string bytes = palvek_test::undulation_text({"UNDU", kPlainA, kPlainB, "ENDE", "NEXT"}, "\r\n");
  const BlockRun r = run_block("crlf.und", bytes, 0, 4);
  check_points(r, {{3505000.0, 5800000.0, 47.1}, {3506000.0, 5801000.0, 47.2}}, 0);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.zeil, "NEXT");
}

// Four points fill NPMAX 4; "X 1" at record 6 gives message 5, and kPlainA at record 7 is the
// fifth point, giving message 27 and kTooManyPoints.
TEST(SupportPointBlock, OneTooManyEndsTheLoad) {
  define_systems();
  const std::string bytes = palvek_test::undulation_text({"UNDU", kPlainA, kPlainB, kPlainA, kPlainB, "X 1", kPlainA,
                                                          kPlainB, "ENDE"});
  const BlockRun r = run_block("full.und", bytes, 0, 4);
  EXPECT_EQ(r.n, 4);
  EXPECT_EQ(r.ierr, geoid::kTooManyPoints);
  EXPECT_EQ(r.end_flag, geoid::kReadingEnds);
  EXPECT_EQ(r.record, 7);  // reading stops at the line that did not fit
  // After an overflow no model is activated, unlike blocks that stored points with line faults.
  EXPECT_EQ(geoid::detail::UNDAKT.kind, geoid::kNoModel);
  const std::vector<StoredMessage> m = load_messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].code, 5);
  EXPECT_EQ(m[1].code, 27);
  EXPECT_EQ(m[1].record, 7);
  // The message puts the NPMAX count right-aligned in five columns.
  EXPECT_EQ(m[1].text, "Mehr als     4 St\xFCtzpunkte");
}

// A block scrambled line by line with the file scrambler reads back to the points of its
// plain form.
TEST(SupportPointBlock, ScrambledBlockReadsAsPlain) {
  define_systems();
  const std::vector<std::string> plain{"UNDU",
                                       "KOMM coded points follow",
                                       "CODE 3",
                                       "P1 3505000000 5800000000 47123",
                                       "  P2   3505000.5   5800000.25  47.5   ",
                                       "KOMM between",
                                       "P3 3507000.0 5799000.0 -1.25",
                                       "ENDE"};
  std::vector<std::string> coded = plain;
  // The state carries across lines, so the "CODE 3" record switches scrambling on for the lines
  // after it.
  geoid::ScrambleState state;
  int scrambled = 0;
  for (std::string& l : coded) {
    const geoid::ScrambleOutcome o =
        geoid::scramble_file_line(state, palvek::MutableText{l.data(), static_cast<std::ptrdiff_t>(l.size())});
    ASSERT_NE(o, geoid::ScrambleOutcome::kHighCode);
    ASSERT_NE(o, geoid::ScrambleOutcome::kControlKey);
    if (o == geoid::ScrambleOutcome::kScrambled) ++scrambled;
  }
  // Only the three point lines are scrambled; none of the other five lines are.
  EXPECT_EQ(scrambled, 3);
  EXPECT_NE(coded[3], plain[3]);

  // The plain file without its "CODE" record reads the same points.
  std::vector<std::string> plain_file = plain;
  // Index 2 is the "CODE 3" record; the plain file must give the same points without it.
  plain_file.erase(plain_file.begin() + 2);
  const BlockRun p = run_block("plain.und", palvek_test::undulation_text(plain_file), 0, 10);
  const BlockRun s = run_block("coded.und", palvek_test::undulation_text(coded), 0, 10);
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(s.ierr, 0);
  ASSERT_EQ(p.n, 3);
  ASSERT_EQ(s.n, 3);
  EXPECT_EQ(s.ysu, p.ysu);
  EXPECT_EQ(s.xsu, p.xsu);
  EXPECT_EQ(s.usu, p.usu);

  // Read plain, the scrambled lines are one word each: malformed.
  std::vector<std::string> no_code = coded;
  // Without "CODE", the scrambled point lines are read plain and each is refused, so no point is
  // stored.
  no_code.erase(no_code.begin() + 2);
  const BlockRun m = run_block("nocode.und", palvek_test::undulation_text(no_code), 0, 10);
  EXPECT_EQ(m.n, 0);
  EXPECT_EQ(m.ierr, geoid::kPointLineFault);
}

// The "CODE" state belongs to its block: a second block starts plain.
TEST(SupportPointBlock, ScrambleStateEndsWithTheBlock) {
  define_systems();
  std::vector<std::string> lines{"UNDU", "CODE 1", kPlainA, "ENDE"};
  geoid::ScrambleState state;
  for (std::string& l : lines)
    geoid::scramble_file_line(state, palvek::MutableText{l.data(), static_cast<std::ptrdiff_t>(l.size())});
  // The second block is appended after scrambling, so its lines stay plain.
  lines.insert(lines.end(), {"UNDU", kPlainB, "ENDE"});
  const BlockRun r = run_block("two.und", palvek_test::undulation_text(lines), 0, 4);
  ASSERT_EQ(r.n, 1);
  // The first block yields its one scrambled point, and the second block's "UNDU" line is left in
  // the buffer.
  EXPECT_EQ(r.zeil, "UNDU");
  // The scrambler too leaves the second block plain.
  std::string second = kPlainB;
  std::string undu = "UNDU";
  // Passing the new "UNDU" line through the same state makes the scrambler copy the following
  // point line rather than scramble it.
  geoid::scramble_file_line(state, palvek::MutableText{undu.data(), 4});
  EXPECT_EQ(geoid::scramble_file_line(state, palvek::MutableText{second.data(), static_cast<std::ptrdiff_t>(second.size())}),
            geoid::ScrambleOutcome::kCopied);
}

// The undulation follows the datum step as an ellipsoidal height: the test carries the point
// with its own seven-parameter formula onto the host's ellipsoid.
TEST(SupportPointBlock, DatumStep) {
  constexpr int32_t kHostGrs80 = 4;
  palvek_test::define_file_system(kFile, 1, 1);
  palvek_test::define_file_system(kHostGrs80, 4, 1);
  const geoid::DatumValues v{582.0, 105.0, 414.0, -1.04, -0.35, 3.08, 1.0 + 8.3e-6};
  // UNDT3I installs the seven values that the block's transformation argument 1 applies.
  geoid::UNDT3I(v);
  const std::string bytes = palvek_test::undulation_text({"UNDU", "P 3505000.0 5800000.0 47.5", "ENDE"});
  const BlockRun r = run_block("datum.und", bytes, 0, 2, 1, kHostGrs80);
  ASSERT_EQ(r.n, 1);
  EXPECT_EQ(r.ierr, 0);

  // The reference goes through the same exported routines: projected to geographic on the file's
  // system, then to geocentric with h 47.5, the seven-parameter step, back to geographic with
  // height on the GRS80 host, and into zone 3.
  double phi = 0, lam = 0, h = 47.5, X = 0, Y = 0, Z = 0;
  int32_t ierr = -1;
  const double ry = 3505000.0, rx = 5800000.0;
  GKOGEG(&kFile, &ry, &rx, &phi, &lam, &ierr);
  GEGGEZ(&kFile, &phi, &lam, &h, &X, &Y, &Z, &ierr);
  const auto [X2, Y2, Z2] = palvek_test::seven_parameter_step(v, X, Y, Z);
  double phi2 = 0, lam2 = 0, h2 = 0;
  GEZGEG(&kHostGrs80, &X2, &Y2, &Z2, &phi2, &lam2, &h2, &ierr);
  double y = 0, x = 0;
  int32_t zone = kZone;
  const int32_t mode = 3;
  GEGGKO(&kHostGrs80, &phi2, &lam2, &zone, &y, &x, &mode, &ierr);
  // The stored undulation is the ellipsoidal height after the step, to 1e-6.
  EXPECT_NEAR(r.usu[0], h2, 1e-6);
  EXPECT_NEAR(r.ysu[0], y, 1e-5);
  EXPECT_NEAR(r.xsu[0], x, 1e-5);
  // About a hundred metres between the datums: the step was applied.
  EXPECT_GT(std::fabs(r.usu[0] - 47.5), 1.0);
}

// A conversion that writes nothing (here: the host's system is not defined) stores no point.
TEST(SupportPointBlock, UnconvertiblePointIsMalformed) {
  define_systems();
  constexpr int32_t kUndefined = 9;
  // Clearing system 9 leaves the host system undefined, so conversion into it writes no position.
  palvek_test::clear_tm_system(kUndefined);
  const std::string bytes = palvek_test::undulation_text({"UNDU", kPlainA, "ENDE"});
  const BlockRun r = run_block("undef.und", bytes, 0, 2, 0, kUndefined);
  EXPECT_EQ(r.n, 0);
  EXPECT_EQ(r.ierr, geoid::kPointLineFault);
}

}  // namespace
