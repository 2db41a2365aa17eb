// The rule by which a language chooses the form of a text for a number: the "plural"
// expression of a message catalogue's Plural-Forms header, as gettext evaluates it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace lentar::system {

class PluralRule {
 public:
  // English's rule: the first form for 1, the second for every other number.
  PluralRule();
  ~PluralRule();
  PluralRule(PluralRule&&) noexcept;
  PluralRule& operator=(PluralRule&&) noexcept;

  // The rule of a Plural-Forms header ("nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1
  // : 2;"): an expression of C's integer operators (?:, ||, &&, ==, !=, <, >, <=, >=, +, -,
  // *, /, %, !, parentheses) over the number n and decimal constants. nullopt for a header
  // that is no such rule, or whose count of forms is not from 1 to 100.
  static std::optional<PluralRule> Parse(std::string_view header);

  // The index of the form for `n`, from 0 to the count of forms less one: a value of the
  // expression beyond that (or a division by zero) gives the first form.
  std::uint64_t FormFor(std::uint64_t n) const;

  // A node of the expression (plural_rule.cc).
  struct Node;

 private:
  std::unique_ptr<Node> expression_;  // null for English's rule
  std::uint64_t forms_ = 2;
};

}  // namespace lentar::system
