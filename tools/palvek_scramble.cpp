// palvek-scramble INPUT OUTPUT: writes a copy of an undulation file in which the point lines
// that follow a "CODE" record in their support-point block are scrambled, byte for byte as the
// library's reader unscrambles them. Every other byte, line ends included, is copied as it is.
//
// It refuses a point line to be scrambled that holds a character of code 126 or more, or whose
// scrambled form would begin with "KOMM", "ENDE" or "CODE" (the reader would take it for a
// control line): it names the line, writes no output file and exits with status 1. Status 2:
// wrong arguments, or the input cannot be read or the output not written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "geoid/scramble.h"

namespace geoid = palvek::geoid;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: palvek-scramble INPUT OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "palvek-scramble: cannot read " << argv[1] << "\n";
    return 2;
  }
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    std::cerr << "palvek-scramble: cannot read " << argv[1] << "\n";
    return 2;
  }

  std::string out;
  out.reserve(data.size());
  geoid::ScrambleState state;
  std::size_t pos = 0;
  long number = 0;
  while (pos < data.size()) {
    std::size_t end = data.find('\n', pos);
    const bool has_lf = end != std::string::npos;
    if (!has_lf) end = data.size();
    // A CR before the LF belongs to the line end, as the reader sees it.
    std::size_t body_end = end;
    if (has_lf && body_end > pos && data[body_end - 1] == '\r') --body_end;
    std::string line = data.substr(pos, body_end - pos);
    ++number;
    const geoid::ScrambleOutcome r =
        geoid::scramble_file_line(state, palvek::MutableText{line.data(), static_cast<std::ptrdiff_t>(line.size())});
    if (r == geoid::ScrambleOutcome::kHighCode) {
      std::cerr << "palvek-scramble: line " << number << ": a character of code 126 or more cannot be scrambled\n";
      return 1;
    }
    if (r == geoid::ScrambleOutcome::kControlKey) {
      std::cerr << "palvek-scramble: line " << number
                << ": its scrambled form would begin with KOMM, ENDE or CODE and be read as a control line\n";
      return 1;
    }
    out += line;
    out.append(data, body_end, (has_lf ? end + 1 : end) - body_end);
    pos = has_lf ? end + 1 : end;
  }

  std::ofstream o(argv[2], std::ios::binary | std::ios::trunc);
  if (!o || !o.write(out.data(), static_cast<std::streamsize>(out.size())) || !o.flush()) {
    std::cerr << "palvek-scramble: cannot write " << argv[2] << "\n";
    o.close();
    std::remove(argv[2]);
    return 2;
  }
  return 0;
}
