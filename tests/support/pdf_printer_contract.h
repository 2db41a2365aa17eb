// What every PDF printer does, whatever makes its PDF: tests of the Printer contract against
// a recording sink, instantiated for each printer with a type whose static
// Make(SinkRecord&, PageSetup) makes one that writes into a RecordingSink of the record.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/document_sink.h"
#include "platform/page_setup.h"
#include "platform/printer.h"
#include "tests/support/grey_image.h"
#include "tests/support/pdf_check.h"

namespace lentar::platform {
// Each test program that includes this has the tests once, of its own.
namespace {  // NOLINT(google-build-namespaces)

// What a RecordingSink was given.
struct SinkRecord {
  std::vector<std::string> calls;
  std::vector<std::string> documents;  // the bytes of every document ended
  std::string current;
  bool fail_writes = false;
  // The writes fail from the end of this page on (0: never), on whatever thread they are.
  int fail_from_page = 0;
  int pages = 0;  // ended
};

// The documents the printer hands over, and its calls to the sink.
class RecordingSink final : public DocumentSink {
 public:
  explicit RecordingSink(SinkRecord& record) : record_(record) {}
  void BeginDocument() override {
    record_.calls.emplace_back("begin");
    record_.current.clear();
  }
  void Write(const unsigned char* data, std::size_t size) override {
    if (record_.fail_writes ||
        (record_.fail_from_page > 0 && record_.pages >= record_.fail_from_page))
      throw PrinterError("disk full");
    record_.current.append(reinterpret_cast<const char*>(data), size);
  }
  void EndPage() override { ++record_.pages; }
  void EndDocument() override {
    record_.calls.emplace_back("end");
    record_.documents.push_back(record_.current);
  }
  void AbortDocument() noexcept override { record_.calls.emplace_back("abort"); }

 private:
  SinkRecord& record_;
};

// A file for the PDF of the current test, of its own: ctest runs the tests side by side.
inline std::string TestPdfPath() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name() + ".pdf";
  std::replace(name.begin(), name.end(), '/', '-');
  return ::testing::TempDir() + name;
}

template <typename Maker>
class PdfPrinterContract : public ::testing::Test {};
TYPED_TEST_SUITE_P(PdfPrinterContract);

TYPED_TEST_P(PdfPrinterContract, EveryDocumentIsOnePdfHandedToTheSink) {
  SinkRecord record;
  auto printer = TypeParam::Make(record);
  for (int document = 0; document < 2; ++document) {
    printer->BeginDoc();
    printer->GetCanvas().SetPointFont("Courier New", 12);
    printer->GetCanvas().TextOut(0, 0, 'A');
    printer->NewPage();
    printer->EndDoc();
  }
  EXPECT_EQ(record.calls, (std::vector<std::string>{"begin", "end", "begin", "end"}));
  ASSERT_EQ(record.documents.size(), 2u);
  const std::string path = TestPdfPath();
  for (const std::string& pdf : record.documents) {
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    std::ofstream(path, std::ios::binary) << pdf;
    EXPECT_EQ(testing::QpdfProblems(path), "");
  }
  std::filesystem::remove(path);
}

TYPED_TEST_P(PdfPrinterContract, ADocumentThatCannotBeDeliveredIsAbandoned) {
  SinkRecord record;
  {
    auto printer = TypeParam::Make(record);
    printer->BeginDoc();
    printer->GetCanvas().SetPointFont("Courier New", 12);
    printer->GetCanvas().TextOut(0, 0, 'A');
    record.fail_writes = true;
    EXPECT_THROW(printer->EndDoc(), PrinterError);
    EXPECT_FALSE(printer->Printing());
  }
  EXPECT_EQ(record.calls, (std::vector<std::string>{"begin", "abort"}));
}

TYPED_TEST_P(PdfPrinterContract, ADocumentLeftOpenIsAbandonedWithThePrinter) {
  SinkRecord record;
  TypeParam::Make(record)->BeginDoc();
  EXPECT_EQ(record.calls, (std::vector<std::string>{"begin", "abort"}));
}

TYPED_TEST_P(PdfPrinterContract, RefusesToDrawWithoutADocument) {
  SinkRecord record;
  auto printer = TypeParam::Make(record);
  Canvas& canvas = printer->GetCanvas();
  canvas.SetPointFont("Courier New", 12);
  EXPECT_THROW(canvas.TextOut(0, 0, 'A'), PrinterError);
  EXPECT_THROW(canvas.LineTo(10, 10), PrinterError);
  EXPECT_THROW(canvas.Rectangle(0, 0, 10, 10), PrinterError);
  EXPECT_THROW(printer->NewPage(), PrinterError);
  EXPECT_THROW(printer->EndDoc(), PrinterError);
  printer->BeginDoc();
  EXPECT_THROW(printer->SetOrientation(Orientation::kLandscape), PrinterError);
  EXPECT_THROW(printer->BeginDoc(), PrinterError);
  printer->EndDoc();
}

TYPED_TEST_P(PdfPrinterContract, MeasuresTheFontOfTheCourierGrid) {
  SinkRecord record;
  struct Case {
    int dpi;
    int ten_m;
  };
  for (const Case c : {Case{600, 600}, Case{300, 300}, Case{150, 150}}) {
    SCOPED_TRACE(c.dpi);
    auto printer = TypeParam::Make(record, PageSetup{.dpi = c.dpi});
    printer->GetCanvas().SetPointFont("Courier New", 12);
    EXPECT_EQ(printer->GetCanvas().TextWidth("MMMMMMMMMM"), c.ten_m);
    EXPECT_EQ(printer->GetCanvas().FontPixelsPerInch(), c.dpi);
  }
}

// A sheet with margins of 36 pt left, 18 top, 9 right and 54 bottom at 72 dpi, so that a
// pixel is a point: a block drawn at the origin lies at the printable area's corner.
TYPED_TEST_P(PdfPrinterContract, TheOriginIsTheTopLeftCornerOfThePrintableArea) {
  struct Case {
    Orientation orientation;
    std::int32_t page_height;
    int left;
    int top;
  };
  const PageSetup setup{.dpi = 72,
                        .width_points = 200,
                        .height_points = 300,
                        .left_points = 36,
                        .top_points = 18,
                        .right_points = 9,
                        .bottom_points = 54};
  const std::string path = TestPdfPath();
  for (const Case c : {Case{Orientation::kPortrait, 300 - 18 - 54, 36, 18},
                       Case{Orientation::kLandscape, 200 - 36 - 9, 54, 36}}) {
    SCOPED_TRACE(c.orientation == Orientation::kPortrait ? "portrait" : "landscape");
    SinkRecord record;
    auto printer = TypeParam::Make(record, setup);
    printer->SetOrientation(c.orientation);
    EXPECT_EQ(printer->PageHeight(), c.page_height);
    printer->BeginDoc();
    Canvas& canvas = printer->GetCanvas();
    canvas.SetBrushColour(Colour::kBlack);
    canvas.SetBrushStyle(BrushStyle::kSolid);
    canvas.SetPenColour(Colour::kNone);
    canvas.Rectangle(-20, -20, 10, 10);  // what lies outside the printable area is cut off
    printer->EndDoc();
    std::ofstream(path, std::ios::binary) << record.documents.at(0);
    const testing::GreyImage page = testing::RenderPdfPage(path, 72);
    ASSERT_EQ(page.width, c.orientation == Orientation::kPortrait ? 200 : 300);
    EXPECT_LT(page.At(c.left + 5, c.top + 5), 64);
    EXPECT_GT(page.At(c.left - 3, c.top + 5), 192);
    EXPECT_GT(page.At(c.left + 5, c.top - 3), 192);
  }
  std::filesystem::remove(path);
}

REGISTER_TYPED_TEST_SUITE_P(PdfPrinterContract, EveryDocumentIsOnePdfHandedToTheSink,
                            ADocumentThatCannotBeDeliveredIsAbandoned,
                            ADocumentLeftOpenIsAbandonedWithThePrinter,
                            RefusesToDrawWithoutADocument, MeasuresTheFontOfTheCourierGrid,
                            TheOriginIsTheTopLeftCornerOfThePrintableArea);

}  // namespace
}  // namespace lentar::platform
