// The two parameter readers of the command lines, and the command log.
//
// A string parameter is a text between quotes; a numeric parameter an expression introduced by
// a "," and ended by ";" or by the "," of the next one. Both insert script variables named
// between square brackets.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "framework/sjis_text.h"
#include "graphics/saturate.h"
#include "script/command_record.h"
#include "script/script_object.h"
#include "script/variable_table.h"

namespace {

bool IsLineEnd(char c) { return c == '\0' || c == '\n'; }

// Reads the name of a variable reference; `p` stands on the "[". `stop` is the byte that, like
// the end of the line and ";", must not come before the "]". On success the name is set and p
// stands after the "]"; false for an unclosed reference, with p where the scan stopped.
bool ReadReference(const char*& p, char stop, std::string_view& name) {
  const char* start = ++p;
  if (IsLineEnd(*p)) return false;
  bool first = true;
  while (first || *p != ']') {
    if (!first && (IsLineEnd(*p) || *p == stop || *p == ';')) return false;
    if (first && *p == ']') break;  // an empty name
    first = false;
    if (IsMbcsLeadByte(static_cast<unsigned char>(*p))) {
      ++p;  // the second byte belongs to the name whatever it is
      if (IsLineEnd(*p)) return false;
    }
    ++p;
  }
  name = std::string_view(start, static_cast<size_t>(p - start));
  ++p;
  return true;
}

// "%2.3f" of a value, the same in every locale.
std::string FormatNumber(double value) {
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
  if (result.ec != std::errc()) return std::string();
  std::string out(text, result.ptr);
  if (out.size() < 2) out.insert(0, 2 - out.size(), ' ');
  return out;
}

}  // namespace

int ScriptObject::ReadStringParam(char* out, const char*& cursor, int size, char quote) {
  std::string text;
  const char* p = cursor;
  bool opened = false;
  bool closed = false;
  const size_t limit = size > 0 ? static_cast<size_t>(size) - 1 : 0;
  while (!IsLineEnd(*p)) {
    const char c = *p;
    if (c == '[') {
      std::string_view name;
      if (!ReadReference(p, quote, name)) {
        cursor = p;
        return -4;
      }
      std::string value;
      if (variables != nullptr) {
        if (const StringVariable* s = variables->FindString(name)) value += s->value;
        if (const NumericVariable* n = variables->FindNumber(name)) value += FormatNumber(n->value);
      }
      if (text.size() + value.size() > limit) {
        cursor = p;
        return -3;
      }
      text += value;
      continue;
    }
    if (!opened) {
      if (c == quote) opened = true;
      ++p;
      continue;
    }
    if (c == quote || c == ';') {
      closed = true;
      ++p;
      break;
    }
    size_t n = 1;
    if (IsMbcsLeadByte(static_cast<unsigned char>(c))) {
      if (IsLineEnd(p[1])) break;  // a lead byte last on the line ends the scan
      n = 2;
    }
    if (text.size() + n > limit) {
      cursor = p;
      return -3;
    }
    text.append(p, n);
    p += n;
  }
  cursor = p;
  if (!closed) {
    if (size > 0) out[0] = '\0';
    return opened ? -2 : -1;
  }
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return static_cast<int>(text.size());
}

namespace {

enum class TokenKind : uint8_t {
  Operand,
  Plus,
  Minus,
  Multiply,
  Divide,
  Modulo,
  Open,
  Close,
  Terminator
};

// An operand's value; for "(" -1 when a minus stood before it and the group is negated, else 1.
struct Token {
  TokenKind kind;
  double value;
};

constexpr int kTokenLimit = 63;  // the terminator included

int Precedence(TokenKind kind) {
  switch (kind) {
    case TokenKind::Open:
      return 1;
    case TokenKind::Plus:
    case TokenKind::Minus:
      return 2;
    case TokenKind::Multiply:
    case TokenKind::Divide:
    case TokenKind::Modulo:
      return 3;
    default:
      return -1;
  }
}

// Decimal digits as a 32-bit value that stops at the largest one.
int64_t ReadDigits(const char*& p) {
  int64_t value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p - '0');
    if (value > INT32_MAX) value = INT32_MAX;
    ++p;
  }
  return value;
}

// The digits after a decimal point as a fraction: read as a whole number, then scaled down by
// ten per digit. Digits beyond what a double resolves are passed over, so that no number of
// digits can overflow.
double ReadFraction(const char*& p) {
  double digits = 0.0;
  int scale = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (digits >= 1e17) continue;
    digits = digits * 10.0 + (*p - '0');
    ++scale;
  }
  for (int i = 0; i < scale && digits != 0.0; ++i) digits *= 0.1;
  return digits;
}

// The remainder of two values truncated to 32-bit integers, with the sign of the left one.
double Remainder(double left, double right) {
  const int64_t a = SaturateToInt(left);
  const int64_t b = SaturateToInt(right);
  return static_cast<double>(a % b);
}

}  // namespace

int ScriptObject::EvaluateExpression(double* out, const char*& cursor, char introducer) {
  Token tokens[kTokenLimit + 1];
  int count = 0;
  const char* p = cursor;
  bool introduced = false;
  bool terminated = false;
  double sign = 1.0;
  bool overflow = false;
  auto add = [&](TokenKind kind, double value) {
    if (count >= kTokenLimit) {
      overflow = true;
      return;
    }
    tokens[count++] = Token{kind, value};
  };
  auto afterOperand = [&] {
    return count > 0 &&
           (tokens[count - 1].kind == TokenKind::Operand || tokens[count - 1].kind == TokenKind::Close);
  };

  while (!IsLineEnd(*p) && !overflow) {
    const char c = *p;
    if (c == '[') {
      std::string_view name;
      if (!ReadReference(p, introducer, name)) {
        cursor = p;
        return -4;
      }
      if (variables != nullptr) {
        if (const NumericVariable* n = variables->FindNumber(name)) {
          add(TokenKind::Operand, sign * n->value);
          sign = 1.0;
        }
      }
      continue;
    }
    if (!introduced) {
      if (c == introducer) {
        introduced = true;
        sign = 1.0;
      }
      ++p;
      continue;
    }
    if ((c >= '0' && c <= '9') || (c == '.' && p[1] >= '0' && p[1] <= '9')) {
      const double whole = static_cast<double>(ReadDigits(p));
      double fraction = 0.0;
      if (*p == '.') {
        ++p;
        fraction = ReadFraction(p);
      }
      add(TokenKind::Operand, (whole + fraction) * sign);
      sign = 1.0;
      continue;
    }
    if (c == ';' || c == introducer) {
      add(TokenKind::Terminator, 0.0);
      terminated = !overflow;
      break;  // the cursor stays on the terminator
    }
    switch (c) {
      case '+':
        add(TokenKind::Plus, 0.0);
        break;
      case '*':
        add(TokenKind::Multiply, 0.0);
        break;
      case '/':
        add(TokenKind::Divide, 0.0);
        break;
      case '%':
        add(TokenKind::Modulo, 0.0);
        break;
      case '(':
        // A pending minus negates the whole group.
        add(TokenKind::Open, sign);
        sign = 1.0;
        break;
      case ')':
        add(TokenKind::Close, 0.0);
        break;
      case '-':
        if (afterOperand()) {
          add(TokenKind::Minus, 0.0);
        } else {
          sign = -1.0;
        }
        break;
      default:
        break;  // letters, "_", ".", "]", quotes and bytes of 0x80 and above
    }
    ++p;
  }
  cursor = p;
  if (overflow) return -6;
  if (!introduced) return -1;
  if (!terminated) return -2;

  // Conversion to evaluation order. Operands wait on the stack like operators until the next
  // operator sends them on.
  Token stack[kTokenLimit + 1];
  Token output[kTokenLimit + 1];
  int depthTop = 0;
  int produced = 0;
  for (int i = 0; i < count; ++i) {
    const Token& token = tokens[i];
    switch (token.kind) {
      case TokenKind::Operand:
      case TokenKind::Open:
        stack[depthTop++] = token;
        break;
      case TokenKind::Close:
        for (;;) {
          if (depthTop == 0) return -6;
          if (stack[depthTop - 1].kind == TokenKind::Open) {
            // A negated group's "(" follows its content into the output, where it negates the
            // group's value; a plain one is dropped.
            const Token open = stack[--depthTop];
            if (open.value < 0.0) output[produced++] = open;
            break;
          }
          output[produced++] = stack[--depthTop];
        }
        break;
      default:
        while (depthTop > 0) {
          const Token& top = stack[depthTop - 1];
          if (top.kind != TokenKind::Operand && Precedence(token.kind) > Precedence(top.kind)) break;
          output[produced++] = stack[--depthTop];
        }
        stack[depthTop++] = token;
        break;
    }
  }
  while (depthTop > 0) output[produced++] = stack[--depthTop];

  // Evaluation. A side that the stack cannot give takes the operand last used on that side.
  double values[kTokenLimit + 1];
  int top = 0;
  double lastLeft = 0.0;
  double lastRight = 0.0;
  double result = 0.0;
  for (int i = 0; i < produced; ++i) {
    const Token& token = output[i];
    if (token.kind == TokenKind::Operand) {
      values[top++] = token.value;
      continue;
    }
    if (token.kind == TokenKind::Terminator) {
      result = top > 0 ? values[0] : 0.0;
      break;
    }
    if (token.kind == TokenKind::Open) {
      // A negated group (also one left unclosed, which the terminator sends on).
      if (token.value < 0.0) {
        if (top > 0) {
          values[top - 1] = -values[top - 1];
        } else {
          values[top++] = -0.0;
        }
      }
      continue;
    }
    double right = lastRight;
    double left = lastLeft;
    if (top > 0) right = values[--top];
    if (top > 0) left = values[--top];
    lastLeft = left;
    lastRight = right;
    double value = 0.0;
    switch (token.kind) {
      case TokenKind::Plus:
        value = left + right;
        break;
      case TokenKind::Minus:
        value = left - right;
        break;
      case TokenKind::Multiply:
        value = left * right;
        break;
      case TokenKind::Divide:
        if (right == 0.0) return -6;
        value = left / right;
        break;
      case TokenKind::Modulo:
        if (right == 0.0 || SaturateToInt(right) == 0) return -7;
        value = Remainder(left, right);
        break;
      default:
        break;
    }
    values[top++] = value;
  }
  *out = result;
  if (result > 0.0) return 1;
  if (result < 0.0) return 2;
  return 0;
}

CommandRecord* ScriptObject::LogCommand(int opcode) {
  CommandRecord* record = new CommandRecord(opcode);
  commandLog.push_back(record);
  return record;
}

void ScriptObject::LogNumber(CommandRecord* record, double value) {
  if (record == nullptr) return;
  record->numericParams.push_back(new NumericParam{paramCounter++, 0, value});
}

void ScriptObject::LogString(CommandRecord* record, const char* text) {
  if (record == nullptr) return;
  record->stringParams.push_back(new StringParam{paramCounter++, 0, text != nullptr ? text : ""});
}
