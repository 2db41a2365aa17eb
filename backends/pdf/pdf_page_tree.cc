/*
 * Grows the tree upwards from its leaves, holding one open node per level in memory. AddPage fills
 * the leaf, a full node is handed to the level above and written, and Finish closes the rest from
 * the bottom up.
 */
#include "backends/pdf/pdf_page_tree.h"

#include "backends/pdf/pdf_syntax.h"

namespace lentar::backends::pdf {

int PdfPageTree::AddPage(int page) {
  AddKid(0, page, 1);
  return open_[0].number;
}

void PdfPageTree::AddKid(std::size_t level, int number, std::int64_t count) {
  if (open_.size() <= level)
    open_.resize(level + 1);
  if (open_[level].kids.size() == kFanOut) {
    // The full node's parent is the open node of the level above.
    Node full = std::move(open_[level]);
    open_[level] = Node{};
    // At the 33rd page the full leaf goes up with its count of 32. It is a local by now because
    // AddKid may resize open_, and it is written afterwards because only then is its parent's
    // number certain.
    AddKid(level + 1, full.number, full.count);
    Write(full, open_[level + 1].number, "");
  }
  Node& node = open_[level];
  if (node.number == 0)
    node.number = file_.Reserve();
  node.kids.push_back(number);
  node.count += count;
}

int PdfPageTree::Finish(std::string_view attributes) {
  if (open_.empty())
    open_.resize(1);
  if (open_[0].number == 0)
    open_[0].number = file_.Reserve();
  // Every open node is the last kid of the one above it; the topmost is the root.
  for (std::size_t level = 0; level + 1 < open_.size(); ++level) {
    // This adds a level when the node above is full, as after 1025 pages, so the loop must read
    // the size afresh.
    AddKid(level + 1, open_[level].number, open_[level].count);
    Write(open_[level], open_[level + 1].number, "");
  }
  Write(open_.back(), 0, attributes);
  const int root = open_.back().number;
  open_.clear();
  return root;
}

void PdfPageTree::Write(const Node& node, int parent, std::string_view attributes) {
  file_.WriteObject(node.number, [&](PdfSyntax& value) {
    value.BeginDictionary().Name("Type").Name("Pages").Name("Count").Integer(node.count);
    if (parent != 0)
      value.Name("Parent").Reference(parent);
    value.Name("Kids").BeginArray();
    for (const int kid : node.kids)
      value.Reference(kid);
    value.EndArray().Tokens(attributes).EndDictionary();
  });
}

}  // namespace lentar::backends::pdf
