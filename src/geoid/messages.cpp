/*
 * Keeps the loader's message list in one shared table and builds its texts. Fixed texts come from
 * two catalogues: information texts are indexed by Info, error texts are looked up by code.
 * Composed texts are assembled in a Composer and appended through UNDKOM like fixed ones. UNDKOM
 * trims, cuts and pads each text and restarts the read position, so UNDINF hands the list out
 * again from its first message after any append. clear_messages must run before a load so that its
 * messages start at the first entry.
 */
#include "geoid/messages.h"

#include <array>
#include <cstddef>

#include "core/fixed_format.h"

namespace palvek::geoid {

namespace detail {
MessageList UNDMEL;
}

namespace {

using detail::UNDMEL;

// Each German letter is written as its ISO 8859-1 byte and closes its string piece, so that a
// following letter a..f cannot extend the escape.
constexpr std::string_view kInfoTexts[] = {
    "Kommentar: ",
    "Abbildungssystem: Gau\xDF" "-Kr\xFC" "ger (3-Grad-Streifen)",
    "Abbildungssystem: UTM (6-Grad-Streifen)",
    "Abbildungssystem: Geographische Koordinaten",
    "Abbildungssystem: ",
    "Ellipsoid: Bessel",
    "Ellipsoid: Hayford (International)",
    "Ellipsoid: WGS 72",
    "Ellipsoid: GRS 80 (WGS 84)",
    "Ellipsoid: Krassowsky",
    "Ellipsoid: ",
    "Transformation: ",
    "Pseudowert: ",
};

struct ErrorText {
  int32_t code;
  std::string_view text;
};

// Searched linearly by error_text, so the order of entries does not matter. Codes 27 and 33 have
// no entry here, so error_text gives an empty text for them.
constexpr ErrorText kErrorTexts[] = {
    {kPointLineFault, "Formeller Fehler in St\xFC" "tzpunktdatensatz"},
    {kGridLineFault, "Formeller Fehler in Gitterpunktdatensatz"},
    {kRecordKeyFault, "Fehler in Satzartkennung"},
    {kProjectionCodeFault, "Kennung f\xFC" "r das Abbildungssystem nicht erlaubt"},
    {kProjectionParameterFault, "Formeller Fehler in Abbildungsparametern"},
    {kEllipsoidCodeFault, "Kennung f\xFC" "r das Bezugsellipsoid nicht erlaubt"},
    {kEllipsoidParameterFault, "Formeller Fehler in Ellipsoidparametern"},
    {kTransformationParameterFault, "Formeller Fehler in Transformationsparametern"},
    {kCodingRecordFault, "Formeller Fehler in Datensatz f\xFC" "r Codierung"},
    {kPseudoValueFault, "Formeller Fehler in Datensatz f\xFC" "r Pseudowert"},
    {kBadModel, "Modellindex nicht erlaubt"},
    {kBadSystem, "Bezugssystemindex nicht erlaubt"},
    {kOpenFault, "Fehler beim \xD6" "ffnen der Undulationsdatei"},
    {kNoProjection, "Abbildungssystem nicht definiert"},
    {kNoEllipsoid, "Bezugsellipsoid nicht definiert"},
    {kNoTransformation, "Parametersatz f\xFC" "r Transformation nicht gefunden"},
    {kTooFewPoints, "Weniger als drei St\xFC" "tzpunkte eingelesen"},
    // The two long texts are each joined from two pieces.
    {kSingularPlane,
     "Keine L\xF6" "sung bei Berechnung der ausgleichenden Ebene (singul\xE4" "re "
     "Matrix), identische Punkte?"},
    {kSingularDistances,
     "Keine L\xF6" "sung bei Inversion der Streckenmatrix (singul\xE4" "re Matrix)"
     ", identische Punkte?"},
    {kSecondPointBlock, "Unerlaubter zweiter St\xFC" "tzpunktblock"},
    {kNoGrid, "Kein Gitter gefunden"},
};

// The head has no trailing blank because the count field supplies its own leading blanks: a count
// of 25 gives "Mehr als    25 Stützpunkte".
constexpr std::string_view kCountHead = "Mehr als";
constexpr std::string_view kCountTail = " St\xFC" "tzpunkte";
constexpr int kCountWidth = 6;
constexpr int kPseudoWordWidth = 20;

struct EchoField {
  int width;
  int decimals;
};

// Field widths add up to 50 for the projection echo (5+7+10+10+10+8), 30 for the ellipsoid echo
// and 94 for the transformation echo (6×13+16), so none of them reaches the 100-column cut.
constexpr EchoField kProjectionEcho[] = {{5, 1}, {7, 1}, {10, 0}, {10, 0}, {10, 0}, {8, 5}};
constexpr EchoField kEllipsoidEcho[] = {{15, 5}, {15, 5}};
constexpr EchoField kTransformationEcho[] = {{13, 5}, {13, 5}, {13, 5}, {13, 7}, {13, 7}, {13, 7}, {16, 11}};

// Any value that is neither kProjection nor kEllipsoid falls through to the transformation fields.
std::span<const EchoField> echo_fields(Echo kind) {
  switch (kind) {
    case Echo::kProjection:
      return kProjectionEcho;
    case Echo::kEllipsoid:
      return kEllipsoidEcho;
    case Echo::kTransformation:
      break;
  }
  return kTransformationEcho;
}

// A text being composed; characters beyond its capacity are dropped, and the append cuts it to
// 100 characters anyway.
class Composer {
 public:
  // Characters beyond 200 (twice the message length) are dropped silently; UNDKOM cuts the text to
  // 100 columns anyway.
  void add(char c) {
    if (n_ < buf_.size()) buf_[n_++] = c;
  }
  void add(std::string_view s) {
    for (char c : s) add(c);
  }
  template <class Field>
  void add_field(const Field& f, int64_t width) {
    // Takes exactly `width` characters from the field, each asked for at that same width.
    for (int64_t i = 0; i < width; ++i) add(f.at(width, i));
  }
  void append(int32_t kd, int32_t kf) const {
    UNDKOM(kd, kf, Text{buf_.data(), static_cast<std::ptrdiff_t>(n_)});
  }

 private:
  std::array<char, 2 * kMessageLength> buf_{};
  std::size_t n_ = 0;
};

}  // namespace

void clear_messages() {
  UNDMEL.count = 0;
  UNDMEL.position = 0;
}

void UNDKOM(int32_t kd, int32_t kf, Text cmel) {
  // Once 20 messages are stored, the function returns before touching position, so a dropped
  // append does not restart reading.
  if (UNDMEL.count >= kMessageCapacity) return;
  std::ptrdiff_t n = cmel.length;
  while (n > 0 && cmel.at(n - 1) == ' ') --n;
  if (n > kMessageLength) n = kMessageLength;
  const int i = UNDMEL.count++;
  char* text = UNDMEL.CDS[i];
  for (std::ptrdiff_t k = 0; k < kMessageLength; ++k) text[k] = k < n ? cmel.at(k) : ' ';
  UNDMEL.KDS[i] = kd;
  UNDMEL.KFS[i] = kf;
  UNDMEL.position = 0;
}

Message UNDINF() {
  // An exhausted list gives record number -1 and a null text.
  if (UNDMEL.position >= UNDMEL.count) return {false, -1, 0, nullptr};
  const int i = UNDMEL.position++;
  return {true, UNDMEL.KDS[i], UNDMEL.KFS[i], UNDMEL.CDS[i]};
}

std::string_view info_text(Info what) { return kInfoTexts[static_cast<int>(what)]; }

std::string_view error_text(int32_t code) {
  // The first entry with a matching code wins.
  for (const ErrorText& e : kErrorTexts)
    if (e.code == code) return e.text;
  return {};
}

void report(int32_t kd, Info what) {
  const std::string_view s = info_text(what);
  UNDKOM(kd, 0, Text{s.data(), static_cast<std::ptrdiff_t>(s.size())});
}

void report(int32_t kd, int32_t code) {
  const std::string_view s = error_text(code);
  UNDKOM(kd, code, Text{s.data(), static_cast<std::ptrdiff_t>(s.size())});
}

void report_count(int32_t kd, int32_t code, int64_t count) {
  Composer c;
  c.add(kCountHead);
  c.add_field(core::IntegerField(count), kCountWidth);
  c.add(kCountTail);
  c.append(kd, code);
}

void report_rest_of_line(int32_t kd, Info prefix, Text line, int first) {
  Composer c;
  c.add(info_text(prefix));
  // Columns run from the larger of `first` and 1 up to column 100, so `first` above 100 adds
  // nothing. The line must hold at least 100 characters.
  for (int col = first < 1 ? 1 : first; col <= kMessageLength; ++col) c.add(line.at(col - 1));
  c.append(kd, 0);
}

void report_pseudo_value(int32_t kd, Text word) {
  Composer c;
  c.add(info_text(Info::kPseudoValuePrefix));
  // A word of more than 20 characters keeps its first 20.
  const std::ptrdiff_t n = word.length < kPseudoWordWidth ? (word.length > 0 ? word.length : 0) : kPseudoWordWidth;
  for (std::ptrdiff_t i = n; i < kPseudoWordWidth; ++i) c.add(' ');
  for (std::ptrdiff_t i = 0; i < n; ++i) c.add(word.at(i));
  c.append(kd, 0);
}

int echo_values(Echo kind) { return static_cast<int>(echo_fields(kind).size()); }

void report_echo(int32_t kd, Echo kind, std::span<const double> values) {
  Composer c;
  const std::span<const EchoField> fields = echo_fields(kind);
  // The loop stops at whichever of fields and values runs out first, so fewer values give a
  // shorter echo.
  for (std::size_t k = 0; k < fields.size() && k < values.size(); ++k)
    c.add_field(core::FixedField(values[k], fields[k].decimals, false), fields[k].width);
  c.append(kd, 0);
}

}  // namespace palvek::geoid
