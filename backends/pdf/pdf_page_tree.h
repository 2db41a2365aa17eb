// The page tree of a PDF whose pages are written as they end: balanced, with at most
// kFanOut kids a node, and written node by node as the nodes fill up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backends/pdf/pdf_file.h"

namespace lentar::backends::pdf {

class PdfPageTree {
 public:
  static constexpr std::size_t kFanOut = 32;

  explicit PdfPageTree(PdfFile& file) : file_(file) {}

  // The node that the next page names as its parent, after which that page counts as one
  // of its kids, with the number `page`.
  int AddPage(int page);
  // Writes the nodes still open and returns the root's number; the root carries
  // `attributes` (dictionary entries that every page inherits). A tree without pages gets
  // an empty root.
  int Finish(std::string_view attributes);

 private:
  struct Node {
    int number = 0;
    std::int64_t count = 0;  // pages below it
    std::vector<int> kids;
  };

  // Adds the kid `number` with `count` pages to the open node at `level`, which is made
  // when there is none and written first when it is full.
  void AddKid(std::size_t level, int number, std::int64_t count);
  void Write(const Node& node, int parent, std::string_view attributes);

  PdfFile& file_;
  std::vector<Node> open_;  // the open node of every level, leaves first
};

}  // namespace lentar::backends::pdf
