#include "text/writefort.h"

#include <cmath>
#include <cstdint>

#include "core/fixed_format.h"

namespace palvek::text {

namespace {

using core::Decimal;

constexpr int kMaxItems = 256;
constexpr int64_t kMaxNumber = 2147483647;
constexpr int64_t kFar = int64_t{1} << 40;  // positions beyond any record

int64_t advance(int64_t pos, int64_t n) { return pos + n > kFar ? kFar : pos + n; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// ---- The format list ---------------------------------------------------------------------

enum class Kind { kData, kBlanks, kLiteral, kScale, kSignPlus, kSignDefault, kColon, kOpen, kClose, kNoEffect };
enum class Edit { kF, kE, kD, kES, kEN, kG };

struct Item {
  Kind kind = Kind::kNoEffect;
  Edit edit = Edit::kF;
  int64_t w = 0, d = 0, e = 0;  // e 0: no exponent width given
  int64_t n = 0;                // blanks, scale factor or group repeat count
  std::ptrdiff_t begin = 0, end = 0;  // literal: the characters between its quotes
  int match = 0;                // group: index of the other parenthesis
  bool has_data = false;        // group: holds a data edit descriptor
};

class Parser {
 public:
  Parser(Text form, Item (&items)[kMaxItems]) : s_(form), items_(items) {}

  // Number of items, or 0 when the format cannot be read.
  int parse() {
    if (!expect('(')) return 0;
    int stack[kMaxItems];
    int depth = 0;
    if (!add(Item{Kind::kOpen, Edit::kF, 0, 0, 0, 1})) return 0;
    stack[depth++] = 0;
    enum class Want { kItem, kSeparator, kEither } want = Want::kEither;  // kEither: first item or ')'
    bool after_scale = false;
    for (;;) {
      const char c = peek();
      if (c == 0) return 0;  // the list does not end
      if (c == ')') {
        if (want == Want::kItem && !last_is(Kind::kColon)) return 0;  // ",)" or "(" ")" inner
        const int open = stack[--depth];
        if (count_ == open + 1 && depth > 0) return 0;  // empty group
        ++i_;
        Item close{Kind::kClose};
        close.match = open;
        if (!add(close)) return 0;
        items_[open].match = count_ - 1;
        for (int k = open + 1; k < count_ - 1; ++k)
          if (items_[k].kind == Kind::kData) items_[open].has_data = true;
        if (depth == 0) return count_;  // what follows the list is not read
        want = Want::kSeparator;
        after_scale = false;
        continue;
      }
      if (c == ',') {
        if (want != Want::kSeparator && !last_is(Kind::kColon)) return 0;
        ++i_;
        want = Want::kItem;
        after_scale = false;
        continue;
      }
      if (c == ':') {
        ++i_;
        if (!add(Item{Kind::kColon})) return 0;
        want = Want::kEither;
        after_scale = false;
        continue;
      }
      if (want == Want::kSeparator && !after_scale && !last_is(Kind::kColon)) return 0;
      // An item.
      const bool scale_before = after_scale;
      after_scale = false;
      int64_t number = 0;
      bool has_number = false, negative = false;
      if (c == '+' || c == '-') {
        negative = c == '-';
        ++i_;
        if (!is_digit(peek())) return 0;
      }
      if (is_digit(peek())) {
        if (!read_number(number)) return 0;
        has_number = true;
      }
      const char k = upper(peek());
      if (negative && k != 'P') return 0;
      if (scale_before && !(k == 'F' || k == 'E' || k == 'D' || k == 'G')) return 0;
      if (k == 'P') {
        if (!has_number) return 0;
        ++i_;
        Item p{Kind::kScale};
        p.n = negative ? -number : number;
        if (!add(p)) return 0;
        after_scale = true;
        want = Want::kSeparator;
        continue;
      }
      if (has_number && number == 0) return 0;  // repeat counts and blank counts are positive
      if (k == 'X') {
        if (!has_number) return 0;
        ++i_;
        Item x{Kind::kBlanks};
        x.n = number;
        if (!add(x)) return 0;
      } else if (k == '(') {
        ++i_;
        Item g{Kind::kOpen};
        g.n = has_number ? number : 1;
        if (!add(g) || depth == kMaxItems) return 0;
        stack[depth++] = count_ - 1;
        want = Want::kItem;
        continue;
      } else if (k == 'F' || k == 'E' || k == 'D' || k == 'G') {
        if (!data(k)) return 0;
      } else if (has_number) {
        return 0;
      } else if (k == '\'' || k == '"') {
        if (!literal(k)) return 0;
      } else if (k == 'S') {
        ++i_;
        const char t = upper(peek());
        if (t == 'P') {
          ++i_;
          if (!add(Item{Kind::kSignPlus})) return 0;
        } else {
          if (t == 'S') ++i_;
          if (!add(Item{Kind::kSignDefault})) return 0;
        }
      } else if (k == 'B') {
        ++i_;
        const char t = upper(peek());
        if (t != 'N' && t != 'Z') return 0;
        ++i_;
        if (!add(Item{Kind::kNoEffect})) return 0;
      } else {
        return 0;
      }
      want = Want::kSeparator;
    }
  }

 private:
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // Next character other than a blank, 0 at the end of the text.
  char peek() {
    while (i_ < s_.length && s_.at(i_) == ' ') ++i_;
    return i_ < s_.length ? s_.at(i_) : 0;
  }
  bool expect(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  bool read_number(int64_t& v) {
    v = 0;
    if (!is_digit(peek())) return false;
    while (is_digit(peek())) {
      v = v * 10 + (s_.at(i_++) - '0');
      if (v > kMaxNumber) return false;
    }
    return true;
  }
  bool add(const Item& item) {
    if (count_ == kMaxItems) return false;
    items_[count_++] = item;
    return true;
  }
  bool last_is(Kind k) const { return count_ > 0 && items_[count_ - 1].kind == k; }

  // Fw.d, Ew.d[Ee], Dw.d, ESw.d[Ee], ENw.d[Ee], Gw.d[Ee]; the letter is at the cursor.
  bool data(char letter) {
    ++i_;
    Item item{Kind::kData};
    switch (letter) {
      case 'F': item.edit = Edit::kF; break;
      case 'D': item.edit = Edit::kD; break;
      case 'G': item.edit = Edit::kG; break;
      default: {
        const char t = upper(peek());
        item.edit = t == 'S' ? Edit::kES : t == 'N' ? Edit::kEN : Edit::kE;
        if (t == 'S' || t == 'N') ++i_;
      }
    }
    if (!read_number(item.w) || !expect('.') || !read_number(item.d)) return false;
    if (item.w == 0 && item.edit != Edit::kF) return false;
    if (item.edit == Edit::kG && item.d == 0) return false;
    if ((item.edit == Edit::kE || item.edit == Edit::kES || item.edit == Edit::kEN || item.edit == Edit::kG) &&
        upper(peek()) == 'E') {
      ++i_;
      if (!read_number(item.e) || item.e == 0) return false;
    }
    return add(item);
  }

  // A literal text; quotes are the one character not skipped as blanks inside it.
  bool literal(char quote) {
    ++i_;
    Item item{Kind::kLiteral};
    item.begin = i_;
    for (;;) {
      if (i_ >= s_.length) return false;
      if (s_.at(i_) == quote) {
        if (i_ + 1 < s_.length && s_.at(i_ + 1) == quote) {
          i_ += 2;
          continue;
        }
        break;
      }
      ++i_;
    }
    item.end = i_;
    item.n = quote;
    ++i_;
    return add(item);
  }

  Text s_;
  Item (&items_)[kMaxItems];
  int count_ = 0;
  std::ptrdiff_t i_ = 0;
};

// ---- Fields -------------------------------------------------------------------------------

struct Record {
  char (&c)[kRecordLength];
  void put(int64_t pos, char ch) const {
    if (pos >= 0 && pos < kRecordLength) c[pos] = ch;
  }
};

// Writes a field of `width` characters at pos; only the visible characters are formed.
template <class Field>
void put_field(const Record& r, int64_t pos, int64_t width, const Field& f) {
  for (int64_t i = 0; i < width && pos + i < kRecordLength; ++i) r.put(pos + i, f.at(width, i));
}

struct Asterisks {
  char at(int64_t, int64_t) const { return '*'; }
};

// Infinity and NaN: "Infinity" where the field has room for it, else "Inf", with the sign;
// "NaN" without one; right-justified, asterisks below three characters.
class SpecialField {
 public:
  SpecialField(double v, bool plus) : nan_(std::isnan(v)), sign_(nan_ ? 0 : (v < 0 ? '-' : (plus ? '+' : 0))) {}
  int64_t natural_width() const { return (sign_ ? 1 : 0) + 3; }
  char at(int64_t width, int64_t i) const {
    const char* word = nan_ ? "NaN" : "Infinity";
    const int64_t s = sign_ ? 1 : 0;
    if (width < s + 3) return '*';
    const int64_t len = (!nan_ && width >= s + 8) ? 8 : 3;
    const int64_t lead = width - s - len;
    if (i < lead) return ' ';
    if (s && i == lead) return sign_;
    return word[i - lead - s];
  }

 private:
  bool nan_;
  char sign_;
};

// The exponent forms: a sign, digits before the point (none for E with k <= 0, where a 0 stands
// there when the field has room), the point, zeros and digits after it, and the exponent.
class ExponentField {
 public:
  // magnitude already rounded; `before` digits before the point, `zeros` zeros after it
  // followed by the digits up to `after` places.
  ExponentField(const Decimal& x, char sign, int64_t before, int64_t zeros, int64_t after, int64_t exponent,
                char letter, int64_t exp_digits)
      : x_(x), sign_(sign), before_(before), zeros_(zeros), after_(after), exponent_(exponent) {
    // Exponent part: letter, sign and e digits; without e, two digits after the letter or
    // three without it.
    const int64_t mag = exponent < 0 ? -exponent : exponent;
    if (exp_digits > 0) {
      letter_ = letter;
      exp_digits_ = exp_digits;
      int64_t limit = 1;
      for (int64_t k = 0; k < exp_digits && limit <= 1000000; ++k) limit *= 10;
      overflow_ = mag >= limit;
    } else if (mag <= 99) {
      letter_ = letter;
      exp_digits_ = 2;
    } else if (mag <= 999) {
      letter_ = 0;
      exp_digits_ = 3;
    } else {
      overflow_ = true;
    }
  }

  int64_t min_width() const {
    return (sign_ ? 1 : 0) + before_ + 1 + after_ + (letter_ ? 1 : 0) + 1 + exp_digits_;
  }
  char at(int64_t width, int64_t i) const {
    const int64_t needed = min_width();
    if (overflow_ || needed > width) return '*';
    const bool zero = before_ == 0 && needed < width;
    const int64_t lead = width - needed - (zero ? 1 : 0);
    if (i < lead) return ' ';
    i -= lead;
    if (sign_) {
      if (i == 0) return sign_;
      --i;
    }
    if (zero) {
      if (i == 0) return '0';
      --i;
    }
    if (i < before_) return x_.at(i);
    i -= before_;
    if (i == 0) return '.';
    --i;
    if (i < after_) return i < zeros_ ? '0' : x_.at(before_ + i - zeros_);
    i -= after_;
    if (letter_) {
      if (i == 0) return letter_;
      --i;
    }
    if (i == 0) return exponent_ < 0 ? '-' : '+';
    --i;
    // Digit i of exp_digits_, most significant first; an exponent has fewer than 19 digits.
    int64_t mag = exponent_ < 0 ? -exponent_ : exponent_;
    const int64_t place = exp_digits_ - 1 - i;
    if (place >= 19) return '0';
    for (int64_t k = place; k > 0; --k) mag /= 10;
    return static_cast<char>('0' + mag % 10);
  }

 private:
  Decimal x_;
  char sign_;
  int64_t before_, zeros_, after_, exponent_;
  char letter_ = 0;
  int64_t exp_digits_ = 0;
  bool overflow_ = false;
};

struct Options {
  int64_t scale = 0;
  bool plus = false;
};

char sign_of(double v, bool plus) { return v < 0 ? '-' : (plus ? '+' : 0); }

// Ew.d[Ee] and Dw.d with scale factor k; false when k is out of the range the form allows.
bool exponent_form(const Record& r, int64_t pos, const Item& it, double v, int64_t k, bool plus) {
  if (!(k <= 0 ? -it.d < k : k < it.d + 2)) return false;
  Decimal x = core::exact_decimal(v);
  const int64_t significant = k <= 0 ? it.d + k : it.d + 1;
  core::round_significant(x, significant);
  const int64_t exponent = x.is_zero() ? 0 : x.exponent - k;
  const char letter = it.edit == Edit::kD ? 'D' : 'E';
  const ExponentField f = k <= 0 ? ExponentField(x, sign_of(v, plus), 0, -k, it.d, exponent, letter, it.e)
                                 : ExponentField(x, sign_of(v, plus), k, 0, it.d - k + 1, exponent, letter, it.e);
  put_field(r, pos, it.w, f);
  return true;
}

// Writes the value under one data edit descriptor; returns the field width, or -1 when the
// descriptor cannot take the value's scale factor.
int64_t put_value(const Record& r, int64_t pos, const Item& it, double v, const Options& o) {
  if (!std::isfinite(v)) {
    const SpecialField f(v, o.plus);
    const int64_t w = it.w == 0 ? f.natural_width() : it.w;
    put_field(r, pos, w, f);
    return w;
  }
  const char sign = sign_of(v, o.plus);
  switch (it.edit) {
    case Edit::kF: {
      Decimal x = core::exact_decimal(v);
      if (!x.is_zero()) x.exponent += o.scale;  // the value times 10^k
      const core::FixedField f(x, it.d, sign, true);
      const int64_t w = it.w == 0 ? f.natural_width() : it.w;
      put_field(r, pos, w, f);
      return w;
    }
    case Edit::kE:
    case Edit::kD:
      return exponent_form(r, pos, it, v, o.scale, o.plus) ? it.w : -1;
    case Edit::kES: {
      Decimal x = core::exact_decimal(v);
      core::round_significant(x, it.d + 1);
      const ExponentField f(x, sign, 1, 0, it.d, x.is_zero() ? 0 : x.exponent - 1, 'E', it.e);
      put_field(r, pos, it.w, f);
      return it.w;
    }
    case Edit::kEN: {
      const Decimal exact = core::exact_decimal(v);
      Decimal x = exact;
      int64_t exponent = 0, before = 1;
      if (!exact.is_zero()) {
        // Exponent a multiple of 3 with 1 to 3 digits before the point; a rounding carry
        // (999.96 to 1000.0) moves on to the next multiple.
        const auto layout = [&](int64_t e) {
          const int64_t q = (e - 1) >= 0 ? (e - 1) / 3 : -((-(e - 1) + 2) / 3);
          exponent = 3 * q;
          before = e - exponent;
        };
        layout(exact.exponent);
        core::round_significant(x, before + it.d);
        if (x.exponent != exact.exponent) layout(x.exponent);
      }
      const ExponentField f(x, sign, before, 0, it.d, exponent, 'E', it.e);
      put_field(r, pos, it.w, f);
      return it.w;
    }
    case Edit::kG: {
      // Fixed form with d significant digits where 0.1 <= |v| < 10^d after rounding, followed
      // by the blanks of the exponent part; the exponent form otherwise.
      Decimal x = core::exact_decimal(v);
      core::round_significant(x, it.d);
      const int64_t e = x.is_zero() ? 1 : x.exponent;
      if (x.is_zero() || (e >= 0 && e <= it.d)) {
        // The field is w characters whichever form the value takes: a fixed part that does
        // not fit its w - n characters turns all w into asterisks, the exponent's blanks too.
        const int64_t n = it.e > 0 ? it.e + 2 : 4;
        const core::FixedField f(core::exact_decimal(v), it.d - e, sign, true);
        if (it.w - n < 1 || !f.fits(it.w - n)) {
          put_field(r, pos, it.w, Asterisks{});
          return it.w;
        }
        put_field(r, pos, it.w - n, f);
        for (int64_t i = it.w - n; i < it.w; ++i) r.put(pos + i, ' ');
        return it.w;
      }
      return exponent_form(r, pos, it, v, o.scale, o.plus) ? it.w : -1;
    }
  }
  return -1;
}

// Walks the list and writes the record; false when the value cannot be written.
bool run(Text form, const Item* items, double v, const Record& r) {
  struct Frame {
    int open;
    int64_t remaining;
    int64_t start;  // position at the start of the current pass
  };
  Frame stack[kMaxItems];
  int depth = 0;
  Options o;
  int64_t pos = 0;
  bool written = false;
  for (int i = 1;; ++i) {
    const Item& it = items[i];
    switch (it.kind) {
      case Kind::kData: {
        if (written) return true;
        const int64_t w = put_value(r, pos, it, v, o);
        if (w < 0) return false;
        pos = advance(pos, w);
        written = true;
        break;
      }
      case Kind::kBlanks:
        pos = advance(pos, it.n);
        break;
      case Kind::kLiteral:
        for (std::ptrdiff_t k = it.begin; k < it.end; ++k) {
          r.put(pos, form.at(k));
          pos = advance(pos, 1);
          if (form.at(k) == static_cast<char>(it.n)) ++k;  // a doubled quote
        }
        break;
      case Kind::kScale:
        o.scale = it.n;
        break;
      case Kind::kSignPlus:
        o.plus = true;
        break;
      case Kind::kSignDefault:
        o.plus = false;
        break;
      case Kind::kColon:
        if (written) return true;
        break;
      case Kind::kNoEffect:
        break;
      case Kind::kOpen:
        stack[depth++] = {i, it.n, pos};
        break;
      case Kind::kClose: {
        if (it.match == 0) return written;  // the end of the list
        Frame& f = stack[depth - 1];
        if (--f.remaining == 0) {
          --depth;
          break;
        }
        const int64_t step = pos - f.start;
        if (!items[f.open].has_data && (step == 0 || pos >= kRecordLength)) {
          // Every further pass does the same, and where nothing shows any more (or nothing at
          // all): only the position moves on.
          pos = step == 0 || f.remaining > (kFar - pos) / step ? (step == 0 ? pos : kFar) : pos + step * f.remaining;
          --depth;
          break;
        }
        f.start = pos;
        i = f.open;
        break;
      }
    }
  }
}

}  // namespace

bool format_record(Text form, double v, char (&record)[kRecordLength]) {
  for (char& c : record) c = ' ';
  Item items[kMaxItems];
  Parser parser(form, items);
  if (parser.parse() == 0 || !run(form, items, v, Record{record})) {
    for (char& c : record) c = ' ';
    return false;
  }
  return true;
}

void WRITEFORT(Text form, double v, MutableText out) {
  char record[kRecordLength];
  format_record(form, v, record);
  for (std::ptrdiff_t i = 0; i < out.length; ++i) out.put(i, i < kRecordLength ? record[i] : ' ');
}

}  // namespace palvek::text
