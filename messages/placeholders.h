// The named places in the agent's texts ("{queue}"), which a translation may put in any
// order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace lentar::messages {

using Values = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// `text` with every "{NAME}" of `values` replaced by its value, in one pass: a value that
// holds a "{NAME}" is kept as it is. Braces around any other name stay.
std::string Filled(std::string_view text, Values values);

}  // namespace lentar::messages
