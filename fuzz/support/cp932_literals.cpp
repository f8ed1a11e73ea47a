// Copies a C++ source file with every non-ASCII character inside a narrow string or character
// literal written as the octal escapes of its code page 932 bytes. The game's sources are UTF-8
// and GCC turns their narrow literals into Shift-JIS with -fexec-charset=CP932; clang has no such
// option, so the fuzz build compiles these copies instead and gets the same bytes.
//
//   cp932_literals <input> <output>
//
// Comments, wide and UTF-8/16/32 literals, and everything outside literals are copied unchanged.
// A raw string that holds non-ASCII text becomes an ordinary literal with every byte escaped as
// needed.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

class Converter {
 public:
  Converter() : cd_(iconv_open("CP932", "UTF-8")) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  bool Ready() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The CP932 bytes of UTF-8 text; false when a character has none.
  bool Convert(const std::string& utf8, std::string* out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string result(utf8.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* dst = result.data();
    size_t outLeft = result.size();
    if (iconv(cd_, &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) return false;
    result.resize(result.size() - outLeft);
    *out = result;
    return true;
  }

 private:
  iconv_t cd_;
};

void AppendOctal(std::string* out, unsigned char byte) {
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\%03o", byte);
  *out += escape;
}

class Rewriter {
 public:
  Rewriter(const std::string& text, Converter& converter) : text_(text), converter_(converter) {}

  bool Run(std::string* out, std::string* error) {
    size_t i = 0;
    const size_t n = text_.size();
    while (i < n) {
      const char c = text_[i];
      if (c == '/' && i + 1 < n && text_[i + 1] == '/') {
        const size_t end = text_.find('\n', i);
        const size_t stop = end == std::string::npos ? n : end;
        out_.append(text_, i, stop - i);
        i = stop;
      } else if (c == '/' && i + 1 < n && text_[i + 1] == '*') {
        const size_t end = text_.find("*/", i + 2);
        const size_t stop = end == std::string::npos ? n : end + 2;
        out_.append(text_, i, stop - i);
        i = stop;
      } else if (c == '"' || c == '\'') {
        const std::string prefix = PrefixBefore(i);
        if (c == '\'' && !prefix.empty() && !IsLiteralPrefix(prefix)) {
          out_ += c;  // a digit separator, as in 0x7FFF'FFFF
          ++i;
          continue;
        }
        const bool raw = c == '"' && !prefix.empty() && prefix.back() == 'R' &&
                         IsLiteralPrefix(prefix.substr(0, prefix.size() - 1));
        const bool narrow = prefix.empty() || prefix == "R";
        if (raw) {
          if (!RawString(&i, narrow, error)) return false;
        } else {
          if (!Quoted(&i, c, narrow, error)) return false;
        }
      } else {
        out_ += c;
        ++i;
      }
    }
    *out = out_;
    return true;
  }

 private:
  // The identifier characters just before position i, as already copied.
  std::string PrefixBefore(size_t i) const {
    size_t start = i;
    while (start > 0 && IsIdentifierChar(text_[start - 1])) --start;
    return text_.substr(start, i - start);
  }
  static bool IsLiteralPrefix(const std::string& p) {
    return p.empty() || p == "u8" || p == "u" || p == "U" || p == "L";
  }

  // A "..." or '...' literal starting at *i; copies it, with its non-ASCII runs converted when it
  // is narrow.
  bool Quoted(size_t* i, char quote, bool narrow, std::string* error) {
    const size_t n = text_.size();
    size_t j = *i + 1;
    std::string body;
    while (j < n && text_[j] != quote) {
      if (text_[j] == '\n') {
        *error = "unterminated literal at byte " + std::to_string(*i);
        return false;
      }
      if (text_[j] == '\\' && j + 1 < n) {
        body.append(text_, j, 2);
        j += 2;
      } else {
        body += text_[j++];
      }
    }
    if (j >= n) {
      *error = "unterminated literal at byte " + std::to_string(*i);
      return false;
    }
    out_ += quote;
    if (narrow) {
      if (!AppendConverted(body, false, error)) return false;
    } else {
      out_ += body;
    }
    out_ += quote;
    *i = j + 1;
    return true;
  }

  // R"delim(...)delim" starting at *i (the quote).
  bool RawString(size_t* i, bool narrow, std::string* error) {
    const size_t open = text_.find('(', *i);
    if (open == std::string::npos) {
      *error = "malformed raw string at byte " + std::to_string(*i);
      return false;
    }
    const std::string delimiter = text_.substr(*i + 1, open - *i - 1);
    const std::string closing = ")" + delimiter + "\"";
    const size_t close = text_.find(closing, open + 1);
    if (close == std::string::npos) {
      *error = "unterminated raw string at byte " + std::to_string(*i);
      return false;
    }
    const std::string body = text_.substr(open + 1, close - open - 1);
    bool ascii = true;
    for (char ch : body) ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    if (!narrow || ascii) {
      out_.append(text_, *i, close + closing.size() - *i);
    } else {
      out_.pop_back();  // the R: what follows is an ordinary literal
      out_ += '"';
      if (!AppendConverted(body, true, error)) return false;
      out_ += '"';
    }
    *i = close + closing.size();
    return true;
  }

  // The body of a literal with its non-ASCII runs as octal escapes; with `escapeAll` (a raw
  // string's text) quotes, backslashes and control bytes are escaped too.
  bool AppendConverted(const std::string& body, bool escapeAll, std::string* error) {
    size_t k = 0;
    while (k < body.size()) {
      const unsigned char b = static_cast<unsigned char>(body[k]);
      if (b >= 0x80) {
        size_t end = k;
        while (end < body.size() && static_cast<unsigned char>(body[end]) >= 0x80) ++end;
        std::string bytes;
        if (!converter_.Convert(body.substr(k, end - k), &bytes)) {
          *error = "text without a code page 932 form: " + body.substr(k, end - k);
          return false;
        }
        for (char ch : bytes) AppendOctal(&out_, static_cast<unsigned char>(ch));
        k = end;
      } else if (escapeAll && (b == '"' || b == '\\' || b < 0x20 || b == 0x7F)) {
        AppendOctal(&out_, b);
        ++k;
      } else {
        out_ += body[k++];
      }
    }
    return true;
  }

  const std::string& text_;
  Converter& converter_;
  std::string out_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cp932_literals <input> <output>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cp932_literals: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Converter converter;
  if (!converter.Ready()) {
    std::fprintf(stderr, "cp932_literals: iconv has no CP932\n");
    return 1;
  }
  std::string result, error;
  if (!Rewriter(text, converter).Run(&result, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << result;
  out.close();
  if (!out) {
    std::fprintf(stderr, "cp932_literals: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
