/*
 * Tests the geoid load-message list. The composers (report, report_count, report_echo,
 * report_rest_of_line, report_pseudo_value and UNDKOM) each append a record of a code pair kd/kf
 * and a 100-column text, and UNDINF hands the records back one per call. Each test first empties
 * the list with clear_messages, then appends and reads, either through read_messages or by calling
 * UNDINF directly. The tests pin the fixed catalogue texts byte for byte, the column layouts of
 * counts and echoed numbers, the limit of twenty records, and the rule that every append restarts
 * the read position.
 */
#include "geoid/messages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/geoid.h"

namespace {

namespace geoid = palvek::geoid;
using palvek_test::LoadMessage;
using palvek_test::padded;
using palvek_test::read_messages;

// The Text points into s's own buffer with s's length, so s must outlive every use of the result.
palvek::Text text_of(const std::string& s) { return palvek::Text{s.data(), static_cast<std::ptrdiff_t>(s.size())}; }

// The one message that a composer appended to an empty list.
LoadMessage only_message() {
  // Only EXPECT fits here, because gtest's ASSERT macros need a function returning void.
  const std::vector<LoadMessage> m = read_messages();
  EXPECT_EQ(m.size(), 1u);
  // On an empty list, a record of -1, -1 and an empty text makes the caller's checks fail instead
  // of indexing past the end.
  return m.empty() ? LoadMessage{-1, -1, ""} : m[0];
}

// Texts as the catalogue gives them, in ISO 8859-1: ä \xE4, ö \xF6, ü \xFC, Ö \xD6, ß \xDF.
TEST(LoadMessages, FixedTextsByteForByte) {
  struct Case {
    const char* name;
    // For a case with code 0, `info` selects the text. For any other code, `info` is left as {}
    // and never read.
    int32_t code;  // 0: information text `info`
    geoid::Info info;
    std::string text;
    std::size_t length;
  };
  using geoid::Info;
  const std::vector<Case> cases = {
      {"projection 0", 0, Info::kGaussKrueger, "Abbildungssystem: Gau\xDF-Kr\xFCger (3-Grad-Streifen)", 47},
      {"projection 1", 0, Info::kUtm, "Abbildungssystem: UTM (6-Grad-Streifen)", 39},
      {"projection 9", 0, Info::kGeographic, "Abbildungssystem: Geographische Koordinaten", 43},
      {"ellipsoid 0", 0, Info::kBessel, "Ellipsoid: Bessel", 17},
      {"ellipsoid 1", 0, Info::kHayford, "Ellipsoid: Hayford (International)", 34},
      {"ellipsoid 2", 0, Info::kWgs72, "Ellipsoid: WGS 72", 17},
      {"ellipsoid 3", 0, Info::kGrs80, "Ellipsoid: GRS 80 (WGS 84)", 26},
      {"ellipsoid 4", 0, Info::kKrassowsky, "Ellipsoid: Krassowsky", 21},
      {"5", 5, {}, "Formeller Fehler in St\xFCtzpunktdatensatz", 39},
      {"6", 6, {}, "Formeller Fehler in Gitterpunktdatensatz", 40},
      {"11", 11, {}, "Fehler in Satzartkennung", 24},
      {"12", 12, {}, "Kennung f\xFCr das Abbildungssystem nicht erlaubt", 46},
      {"13", 13, {}, "Formeller Fehler in Abbildungsparametern", 40},
      {"14", 14, {}, "Kennung f\xFCr das Bezugsellipsoid nicht erlaubt", 45},
      {"15", 15, {}, "Formeller Fehler in Ellipsoidparametern", 39},
      {"16", 16, {}, "Formeller Fehler in Transformationsparametern", 45},
      {"17", 17, {}, "Formeller Fehler in Datensatz f\xFCr Codierung", 43},
      {"18", 18, {}, "Formeller Fehler in Datensatz f\xFCr Pseudowert", 44},
      {"20", 20, {}, "Modellindex nicht erlaubt", 25},
      {"21", 21, {}, "Bezugssystemindex nicht erlaubt", 31},
      {"22", 22, {}, "Fehler beim \xD6" "ffnen der Undulationsdatei", 39},
      {"23", 23, {}, "Abbildungssystem nicht definiert", 32},
      {"24", 24, {}, "Bezugsellipsoid nicht definiert", 31},
      {"25", 25, {}, "Parametersatz f\xFCr Transformation nicht gefunden", 47},
      {"26", 26, {}, "Weniger als drei St\xFCtzpunkte eingelesen", 39},
      {"28", 28, {}, "Keine L\xF6sung bei Berechnung der ausgleichenden Ebene (singul\xE4re Matrix), identische Punkte?", 91},
      {"29", 29, {}, "Keine L\xF6sung bei Inversion der Streckenmatrix (singul\xE4re Matrix), identische Punkte?", 84},
      {"31", 31, {}, "Unerlaubter zweiter St\xFCtzpunktblock", 35},
      {"32", 32, {}, "Kein Gitter gefunden", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This catches a literal whose hex escape swallows the next letters. That is why "\xD6"
    // "ffnen" is split: \xD6ffnen would read "ff" as further hex digits.
    ASSERT_EQ(c.text.size(), c.length);
    geoid::clear_messages();
    if (c.code == 0) {
      EXPECT_EQ(geoid::info_text(c.info), c.text);
      geoid::report(12, c.info);
    } else {
      EXPECT_EQ(geoid::error_text(c.code), c.text);
      geoid::report(12, c.code);
    }
    const LoadMessage m = only_message();
    EXPECT_EQ(m.kd, 12);
    EXPECT_EQ(m.kf, c.code);
    EXPECT_EQ(m.text, padded(c.text));
  }
  // Codes 27 and 33 have no fixed text because they carry a count (see CountText), and 0 is the
  // information code.
  EXPECT_TRUE(geoid::error_text(27).empty());
  EXPECT_TRUE(geoid::error_text(33).empty());
  EXPECT_TRUE(geoid::error_text(0).empty());
}

TEST(LoadMessages, CountText) {
  struct Case {
    const char* name;
    int32_t code;
    int64_t count;
    std::string text;
  };
  // "Mehr als" (8) plus a 6-column right-justified count plus " St\xFCtzpunkte" (12) gives 26. For
  // example, 6 becomes five blanks and "6", and 999999 exactly fills the field.
  const std::vector<Case> cases = {
      {"point capacity 6", 27, 6, "Mehr als     6 St\xFCtzpunkte"},
      {"node capacity 500", 33, 500, "Mehr als   500 St\xFCtzpunkte"},
      {"six digits fill the field", 33, 999999, "Mehr als999999 St\xFCtzpunkte"},
      // Too wide for its 6 columns: asterisks, and the text keeps its 26 characters.
      {"a million", 33, 1000000, "Mehr als****** St\xFCtzpunkte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.text.size(), 26u);
    geoid::clear_messages();
    geoid::report_count(40, c.code, c.count);
    const LoadMessage m = only_message();
    EXPECT_EQ(m.kd, 40);
    EXPECT_EQ(m.kf, c.code);
    EXPECT_EQ(m.text, padded(c.text));
  }
}

TEST(LoadMessages, ValueEchoes) {
  struct Case {
    const char* name;
    geoid::Echo kind;
    std::vector<double> values;
    std::string text;
  };
  using geoid::Echo;
  // The number fields follow Fortran F layouts: each value is right-justified, and a value too
  // wide for its field turns the whole field into asterisks. For example, 9999999999.6 rounds to
  // 10000000000, eleven characters in F10.0, so it prints as ten asterisks. The 6.25 is exact and
  // rounds up to 6.3.
  const std::vector<Case> cases = {
      // Fields 5.1, 7.1, 10.0 (three times) and 8.5.
      {"Gauss-Krueger parameters", Echo::kProjection, {3, 6, 1000000, 500000, 0, 1},
       "  3.0    6.0  1000000.   500000.        0. 1.00000"},
      // -3.05 is stored a little below -3.05 and rounds to -3.0; 0.5 and -1.5 are exact.
      {"rounded half away from zero", Echo::kProjection, {6.25, -3.05, 0.5, -1.5, 9999999999.6, 0.9996},
       "  6.3   -3.0        1.       -2.********** 0.99960"},
      // Two fields 15.5.
      {"Bessel axes", Echo::kEllipsoid, {6377397.155, 6356078.962818}, "  6377397.15500  6356078.96282"},
      {"too wide", Echo::kEllipsoid, {1234567890.5, 0.125}, "***************        0.12500"},
      // Fields 13.5 (three), 13.7 (three), 16.11.
      {"identity", Echo::kTransformation, {0, 0, 0, 0, 0, 0, 1},
       "      0.00000      0.00000      0.00000    0.0000000    0.0000000    0.0000000   1.00000000000"},
      {"a datum shift", Echo::kTransformation, {-582.0, -105.0, -414.0, -1.04, -0.35, 3.08, 0.9999916999},
       "   -582.00000   -105.00000   -414.00000   -1.0400000   -0.3500000    3.0800000   0.99999169990"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The value count must match the kind: 6 for a projection, 2 for an ellipsoid, 7 for a
    // transformation.
    ASSERT_EQ(c.values.size(), static_cast<std::size_t>(geoid::echo_values(c.kind)));
    geoid::clear_messages();
    geoid::report_echo(77, c.kind, c.values);
    const LoadMessage m = only_message();
    EXPECT_EQ(m.kd, 77);
    // Echoes are reported with kf 0, like information texts.
    EXPECT_EQ(m.kf, 0);
    EXPECT_EQ(m.text, padded(c.text));
  }
  // The field widths add up: 5.1 + 7.1 + 3×10.0 + 8.5 = 50, and two fields of 15.5 = 30.
  EXPECT_EQ(std::string("  3.0    6.0  1000000.   500000.        0. 1.00000").size(), 50u);
  EXPECT_EQ(std::string("  6377397.15500  6356078.96282").size(), 30u);
}

// `first` is the 1-based column where the rest of the line starts. The message is the prefix, a
// blank, and the rest with trailing blanks dropped. In the first case, column 7 is the "M" after
// "KOMM" and a second blank.
TEST(LoadMessages, PrefixWithTheRestOfTheLine) {
  // A line of 100 columns: the key, then a word from column 6 to the end.
  std::string full = "KOMM ";
  // This gives 100 columns: the 5-character key "KOMM " and then 95 letters cycling a to z.
  // "Kommentar: " takes 11 of the message's 100 columns, so only the first 89 letters fit.
  for (int i = 0; full.size() < 100; ++i) full += static_cast<char>('a' + i % 26);
  struct Case {
    const char* name;
    geoid::Info prefix;
    std::string line;
    int first;
    std::string text;
  };
  using geoid::Info;
  const std::vector<Case> cases = {
      {"comment", Info::kCommentPrefix, "KOMM  Modell   Hessen 2003  ", 7, "Kommentar: Modell   Hessen 2003"},
      {"comment to column 100 is cut after 89 characters", Info::kCommentPrefix, full, 6,
       "Kommentar: " + full.substr(5, 89)},
      // No further word: the first column lies beyond the line; the prefix loses its blank.
      {"comment without a word", Info::kCommentPrefix, "KOMM", 101, "Kommentar:"},
      {"user projection", Info::kProjectionPrefix, "ABBI -1 Soldner Berlin", 9, "Abbildungssystem: Soldner Berlin"},
      {"user ellipsoid", Info::kEllipsoidPrefix, "ELLI -1 Clarke", 9, "Ellipsoid: Clarke"},
      {"transformation", Info::kTransformationPrefix, "TRAN 3 DHDN nach ETRS89", 8,
       "Transformation: DHDN nach ETRS89"},
      // Columns beyond 100 of a longer host line are not part of the message.
      {"line longer than 100 columns", Info::kTransformationPrefix, "TRAN 7" + std::string(94, ' ') + "XYZ", 8,
       "Transformation:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    geoid::clear_messages();
    geoid::report_rest_of_line(5, c.prefix, text_of(c.line), c.first);
    const LoadMessage m = only_message();
    EXPECT_EQ(m.kd, 5);
    EXPECT_EQ(m.kf, 0);
    EXPECT_EQ(m.text, padded(c.text));
  }
}

// The word is right-justified in 20 columns behind the 12-character "Pseudowert: ". A 5-character
// word therefore gets 15 blanks, and a 20-character word none.
TEST(LoadMessages, PseudoValueWordRightJustified) {
  struct Case {
    const char* name;
    std::string word;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"short word", "-9999", "Pseudowert: " + std::string(15, ' ') + "-9999"},
      {"twenty characters", "12345678901234567890", "Pseudowert: 12345678901234567890"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.text.size(), 32u);
    geoid::clear_messages();
    geoid::report_pseudo_value(9, text_of(c.word));
    const LoadMessage m = only_message();
    EXPECT_EQ(m.kd, 9);
    EXPECT_EQ(m.text, padded(c.text));
  }
}

// Texts are cut or blank-padded to 100 columns. The 101st character "z" is lost, and a null Text
// of length 0 becomes 100 blanks.
TEST(LoadMessages, UndkomCutsAndPads) {
  geoid::clear_messages();
  const std::string long_text = std::string(99, 'x') + "yz";  // 101 characters
  geoid::UNDKOM(1, 0, text_of(long_text));
  geoid::UNDKOM(2, 0, text_of("Blanks behind   "));
  geoid::UNDKOM(3, 0, palvek::Text{nullptr, 0});
  const std::vector<LoadMessage> m = read_messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].text, std::string(99, 'x') + "y");
  EXPECT_EQ(m[1].text, padded("Blanks behind"));
  EXPECT_EQ(m[2].text, std::string(100, ' '));
}

TEST(LoadMessages, KeepsTwentyInOrderAndDropsTheRest) {
  geoid::clear_messages();
  // 25 appends alternate between kRecordKeyFault (code 11, odd i) and kNoGrid (code 32, even i).
  // Only the first twenty records survive.
  for (int i = 1; i <= 25; ++i) geoid::report(100 + i, i % 2 == 0 ? geoid::kNoGrid : geoid::kRecordKeyFault);
  const std::vector<LoadMessage> m = read_messages();
  ASSERT_EQ(m.size(), 20u);
  for (int i = 1; i <= 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m[i - 1].kd, 100 + i);
    EXPECT_EQ(m[i - 1].kf, i % 2 == 0 ? 32 : 11);
  }
  // A full list also keeps its read position: the dropped append does not restart it.
  geoid::report(999, geoid::kNoGrid);
  // The read at 231 went to the end of the list. Since the dropped append did not move the
  // position, nothing is left to read.
  EXPECT_TRUE(read_messages().empty());
}

TEST(LoadMessages, EveryAppendRestartsTheReadPosition) {
  geoid::clear_messages();
  geoid::report(1, geoid::kRecordKeyFault);
  geoid::report(2, geoid::kNoGrid);
  int32_t kd = 0, kf = 0;
  char text[100];
  // One read takes record 1 and advances the position. The append at 251 then resets it, so
  // read_messages sees all three records from the start.
  UNDINF(&kd, &kf, text, 100);
  EXPECT_EQ(kd, 1);
  geoid::report(3, geoid::kOpenFault);
  const std::vector<LoadMessage> m = read_messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].kd, 1);
  EXPECT_EQ(m[1].kd, 2);
  EXPECT_EQ(m[2].kd, 3);
  // Read to the end, the list stays at its end until the next append or clear.
  EXPECT_TRUE(read_messages().empty());
  EXPECT_TRUE(read_messages().empty());
}

TEST(LoadMessages, EmptyListLeavesCodeAndTextAlone) {
  // A cleared list is the state of the library at load: no message.
  geoid::clear_messages();
  // Sentinel values show what UNDINF writes on an empty list: it sets kd to -1 and leaves kf and
  // all 100 text bytes as they were.
  int32_t kd = 55, kf = 66;
  std::array<char, 100> text;
  text.fill('#');
  UNDINF(&kd, &kf, text.data(), 100);
  EXPECT_EQ(kd, -1);
  EXPECT_EQ(kf, 66);
  EXPECT_EQ(std::string(text.data(), 100), std::string(100, '#'));
}

// UNDINF writes at most `length` characters of the padded message, and nothing for zero or a
// negative length. For a length of 120, only the message's 100 columns are written.
TEST(LoadMessages, HostTextShorterThanTheMessage) {
  const std::string message = "Fehler beim \xD6" "ffnen der Undulationsdatei";
  struct Case {
    const char* name;
    palvek_len length;
    std::string written;  // what the host's text holds afterwards
  };
  const std::vector<Case> cases = {
      {"40 characters", 40, padded(message).substr(0, 40)},
      {"one character", 1, "F"},
      {"no character", 0, ""},
      {"a negative length", -5, ""},
      {"longer than the message", 120, padded(message)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    geoid::clear_messages();
    // kOpenFault is reported as kf 22, the code of the "\xD6ffnen" text.
    geoid::report(0, geoid::kOpenFault);
    // The host's text sits inside a larger buffer whose other bytes must stay as they were.
    std::vector<char> buffer(200, '#');
    char* host = buffer.data() + 16;
    int32_t kd = 5, kf = 5;
    UNDINF(&kd, &kf, host, c.length);
    EXPECT_EQ(kd, 0);
    EXPECT_EQ(kf, 22);
    const std::size_t n = c.written.size();
    EXPECT_EQ(std::string(host, n), c.written);
    EXPECT_EQ(std::string(buffer.data(), 16), std::string(16, '#'));
    // Everything behind the n written characters, up to the end of the 200-byte buffer, must still
    // be '#'.
    EXPECT_EQ(std::string(host + n, buffer.data() + buffer.size()), std::string(200 - 16 - n, '#'));
  }
}

}  // namespace
