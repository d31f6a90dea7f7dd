#pragma once
// Load messages of the undulation loader: a list of at most 20 German messages, each with the
// number of the file record it concerns and a code (0 information, else the load's error
// code), which the host reads back one per call.
//
// The texts are single-byte ISO 8859-1 characters (ä 0xE4, ö 0xF6, ü 0xFC, Ö 0xD6, ß 0xDF),
// 100 characters each, blank-padded. The catalogue of fixed texts lives in messages.cpp; the
// readers append through UNDKOM or through the composers below, which build the texts that
// carry a count, a rest of line or echoed values.
#include <cstdint>
#include <span>
#include <string_view>

#include "text/text.h"

namespace palvek::geoid {

inline constexpr int kMessageCapacity = 20;
inline constexpr int kMessageLength = 100;

struct MessageList {
  int32_t count;     // stored messages, 0..20
  int32_t position;  // messages handed out since the last clear or append, 0..count
  int32_t KDS[kMessageCapacity];  // record numbers
  int32_t KFS[kMessageCapacity];  // codes
  char CDS[kMessageCapacity][kMessageLength];
};

namespace detail {
extern MessageList UNDMEL;  // zero at load: no message
}

// Empties the list; the loader does this first on every call.
void clear_messages();

// Appends a message: the text without its trailing blanks, at most its first 100 characters,
// blank-padded. A message beyond the 20th is dropped without trace. Every append restarts the
// read position at the first message.
void UNDKOM(int32_t kd, int32_t kf, Text cmel);

// The next message; `found` false (record number -1) when none is left.
struct Message {
  bool found;
  int32_t kd;
  int32_t kf;
  const char* text;  // kMessageLength characters
};
Message UNDINF();

// ---- Catalogue -------------------------------------------------------------------------------

// Information messages (code 0). The prefixes end in a blank; what follows them comes from the
// record's line.
enum class Info {
  kCommentPrefix,         // "Kommentar: "
  kGaussKrueger,          // projection code 0
  kUtm,                   // projection code 1
  kGeographic,            // projection code 9
  kProjectionPrefix,      // "Abbildungssystem: ", the user's projection
  kBessel,                // ellipsoid code 0
  kHayford,               // ellipsoid code 1
  kWgs72,                 // ellipsoid code 2
  kGrs80,                 // ellipsoid code 3
  kKrassowsky,            // ellipsoid code 4
  kEllipsoidPrefix,       // "Ellipsoid: ", the user's ellipsoid
  kTransformationPrefix,  // "Transformation: ", the selected datum transformation
  kPseudoValuePrefix,     // "Pseudowert: "
};

std::string_view info_text(Info what);

// Error code of a load and its fixed text; empty for a code without one (27 and 33 are
// composed with their count by report_count).
std::string_view error_text(int32_t code);

// Codes of the load (the error argument of the loader) that have a message.
inline constexpr int32_t kPointLineFault = 5;
inline constexpr int32_t kGridLineFault = 6;
inline constexpr int32_t kRecordKeyFault = 11;
inline constexpr int32_t kProjectionCodeFault = 12;
inline constexpr int32_t kProjectionParameterFault = 13;
inline constexpr int32_t kEllipsoidCodeFault = 14;
inline constexpr int32_t kEllipsoidParameterFault = 15;
inline constexpr int32_t kTransformationParameterFault = 16;
inline constexpr int32_t kCodingRecordFault = 17;
inline constexpr int32_t kPseudoValueFault = 18;
inline constexpr int32_t kBadModel = 20;
inline constexpr int32_t kBadSystem = 21;
inline constexpr int32_t kOpenFault = 22;
inline constexpr int32_t kNoProjection = 23;
inline constexpr int32_t kNoEllipsoid = 24;
inline constexpr int32_t kNoTransformation = 25;
inline constexpr int32_t kTooFewPoints = 26;
inline constexpr int32_t kTooManyPoints = 27;
inline constexpr int32_t kSingularPlane = 28;
inline constexpr int32_t kSingularDistances = 29;
inline constexpr int32_t kSecondPointBlock = 31;
inline constexpr int32_t kNoGrid = 32;
inline constexpr int32_t kTooManyNodes = 33;

// ---- Composed messages -----------------------------------------------------------------------

// A fixed information text.
void report(int32_t kd, Info what);
// The fixed text of error code `code` (one that has one).
void report(int32_t kd, int32_t code);
// "Mehr als", the count right-justified in 6 columns (asterisks when it does not fit), and
// " Stützpunkte": codes 27 and 33.
void report_count(int32_t kd, int32_t code, int64_t count);
// A prefix followed by the line from column `first` (counted from 1) to column 100.
void report_rest_of_line(int32_t kd, Info prefix, Text line, int first);
// "Pseudowert: " followed by the value's word right-justified in 20 columns.
void report_pseudo_value(int32_t kd, Text word);

// The parameter echoes: values one after another, each right-justified in a field of fixed
// width and decimals.
enum class Echo {
  kProjection,      // zone width, first central meridian, zone factor, false easting and
                    // northing, scale factor: 50 characters
  kEllipsoid,       // semi-major and semi-minor axis: 30 characters
  kTransformation,  // TX, TY, TZ, RX, RY, RZ, scale factor: 94 characters
};
// Number of values that an echo takes.
int echo_values(Echo kind);
// values holds echo_values(kind) numbers.
void report_echo(int32_t kd, Echo kind, std::span<const double> values);

}  // namespace palvek::geoid
