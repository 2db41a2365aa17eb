#include "system/plural_rule.h"

#include <cctype>
#include <charconv>
#include <string>
#include <utility>

namespace lentar::system {

// A node of the expression: a constant, n, or an operator with its operands.
struct PluralRule::Node {
  enum class Kind { kConstant, kNumber, kNot, kBinary, kChoice };

  Kind kind = Kind::kConstant;
  std::uint64_t value = 0;  // of a constant
  std::string_view op;      // of a binary operator
  std::unique_ptr<Node> first;
  std::unique_ptr<Node> second;
  std::unique_ptr<Node> third;

  // The value for `n`; nullopt for a division by zero.
  std::optional<std::uint64_t> Evaluate(std::uint64_t n) const;
};

namespace {

using Node = std::unique_ptr<PluralRule::Node>;

// The binary operators by their precedence, loosest first: each level's operands are of the
// levels after it.
constexpr std::string_view kLevels[][4] = {
    {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"},
};
constexpr std::size_t kLevelCount = sizeof kLevels / sizeof kLevels[0];

// A recursive-descent parser of the expression; a failure leaves it failed.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Node ParseWhole() {
    Node node = Choice();
    Skip();
    if (!failed_ && position_ != text_.size())
      failed_ = true;
    return failed_ ? nullptr : std::move(node);
  }

 private:
  void Skip() {
    while (position_ < text_.size() &&
           std::isspace(static_cast<unsigned char>(text_[position_])) != 0)
      ++position_;
  }

  bool Take(std::string_view token) {
    Skip();
    if (text_.substr(position_, token.size()) != token)
      return false;
    position_ += token.size();
    return true;
  }

  // condition ? value : value, grouped from the right.
  Node Choice() {
    Node condition = Binary(0);
    if (failed_ || !Take("?"))
      return condition;
    auto node = std::make_unique<PluralRule::Node>();
    node->kind = PluralRule::Node::Kind::kChoice;
    node->first = std::move(condition);
    node->second = Choice();
    if (!Take(":"))
      failed_ = true;
    node->third = Choice();
    return node;
  }

  Node Binary(std::size_t level) {
    if (level == kLevelCount)
      return Unary();
    Node left = Binary(level + 1);
    while (!failed_) {
      std::string_view taken;
      for (const std::string_view op : kLevels[level]) {
        // Each level lists a longer operator before its start ("<=" before "<").
        if (!op.empty() && Take(op)) {
          taken = op;
          break;
        }
      }
      if (taken.empty())
        return left;
      auto node = std::make_unique<PluralRule::Node>();
      node->kind = PluralRule::Node::Kind::kBinary;
      node->op = taken;
      node->first = std::move(left);
      node->second = Binary(level + 1);
      left = std::move(node);
    }
    return left;
  }

  Node Unary() {
    if (Take("!")) {
      auto node = std::make_unique<PluralRule::Node>();
      node->kind = PluralRule::Node::Kind::kNot;
      node->first = Unary();
      return node;
    }
    if (Take("(")) {
      Node inner = Choice();
      if (!Take(")"))
        failed_ = true;
      return inner;
    }
    auto node = std::make_unique<PluralRule::Node>();
    if (Take("n")) {
      node->kind = PluralRule::Node::Kind::kNumber;
      return node;
    }
    Skip();
    const char* start = text_.data() + position_;
    const auto [end, error] = std::from_chars(start, text_.data() + text_.size(), node->value);
    if (error != std::errc() || end == start)
      failed_ = true;
    position_ += static_cast<std::size_t>(end - start);
    return node;
  }

  std::string_view text_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

// The text after `name` = in `header`, up to the next ";" or line end.
std::optional<std::string_view> Field(std::string_view header, std::string_view name) {
  for (std::size_t at = header.find(name); at != std::string_view::npos;
       at = header.find(name, at + 1)) {
    // A whole word: "plural" is also the end of "nplurals".
    if (at > 0 && std::isalpha(static_cast<unsigned char>(header[at - 1])) != 0)
      continue;
    std::size_t value = at + name.size();
    while (value < header.size() && header[value] == ' ')
      ++value;
    if (value >= header.size() || header[value] != '=')
      continue;
    ++value;
    return header.substr(value, header.find_first_of(";\n", value) - value);
  }
  return std::nullopt;
}

// The binary operator `op` on `a` and `b`; nullopt for a division by zero.
std::optional<std::uint64_t> Apply(std::string_view op, std::uint64_t a, std::uint64_t b) {
  if (op == "||" || op == "&&")
    return b != 0;
  if (op == "==")
    return a == b;
  if (op == "!=")
    return a != b;
  if (op == "<=")
    return a <= b;
  if (op == ">=")
    return a >= b;
  if (op == "<")
    return a < b;
  if (op == ">")
    return a > b;
  if (op == "+")
    return a + b;
  if (op == "-")
    return a - b;
  if (op == "*")
    return a * b;
  if (b == 0)
    return std::nullopt;
  return op == "/" ? a / b : a % b;
}

}  // namespace

std::optional<std::uint64_t> PluralRule::Node::Evaluate(std::uint64_t n) const {
  switch (kind) {
    case Kind::kConstant:
      return value;
    case Kind::kNumber:
      return n;
    case Kind::kNot: {
      const auto operand = first->Evaluate(n);
      return operand ? std::optional<std::uint64_t>(*operand == 0) : std::nullopt;
    }
    case Kind::kChoice: {
      const auto condition = first->Evaluate(n);
      if (!condition)
        return std::nullopt;
      return *condition != 0 ? second->Evaluate(n) : third->Evaluate(n);
    }
    case Kind::kBinary:
      break;
  }
  const auto left = first->Evaluate(n);
  if (!left)
    return std::nullopt;
  // || and && evaluate their second operand only when the first does not decide, as C
  // does.
  if (op == "||" && *left != 0)
    return 1;
  if (op == "&&" && *left == 0)
    return 0;
  const auto right = second->Evaluate(n);
  if (!right)
    return std::nullopt;
  return Apply(op, *left, *right);
}

PluralRule::PluralRule() = default;
PluralRule::~PluralRule() = default;
PluralRule::PluralRule(PluralRule&&) noexcept = default;
PluralRule& PluralRule::operator=(PluralRule&&) noexcept = default;

std::optional<PluralRule> PluralRule::Parse(std::string_view header) {
  const auto count = Field(header, "nplurals");
  const auto expression = Field(header, "plural");
  if (!count || !expression)
    return std::nullopt;
  PluralRule rule;
  const std::size_t first_digit = count->find_first_not_of(' ');
  if (first_digit == std::string_view::npos)
    return std::nullopt;
  const std::string_view digits = count->substr(first_digit);
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), rule.forms_);
  if (error != std::errc() ||
      digits.substr(static_cast<std::size_t>(end - digits.data())).find_first_not_of(' ') !=
          std::string_view::npos ||
      rule.forms_ < 1 || rule.forms_ > 100)
    return std::nullopt;
  rule.expression_ = Parser(*expression).ParseWhole();
  if (!rule.expression_)
    return std::nullopt;
  return rule;
}

std::uint64_t PluralRule::FormFor(std::uint64_t n) const {
  if (!expression_)
    return n == 1 ? 0 : 1;
  const auto form = expression_->Evaluate(n);
  return form && *form < forms_ ? *form : 0;
}

}  // namespace lentar::system
