// The printer seam: everything the agent puts on paper goes through these two interfaces.
// Coordinates are printer pixels with the origin at the top-left corner of the printable area.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/job_outcome.h"

namespace lentar::platform {

// What happened, for the failures that a clerk can be told of in their own words, and what
// the subject of the failure is (PrinterFailure::subject).
enum class PrinterFault {
  kUnexplained,           // none of the kinds below: the reason says what happened
  kUnknownQueue,          // the print queue does not exist; subject: the queue
  kNoServer,              // no print server can be reached; subject: the server
  kSilentServer,          // the print server takes the connection and does not answer; the server
  kNoPrintSystemLibrary,  // the print system's library cannot be loaded or used; subject: the
                          // print system
  kNoDefaultQueue,        // the print server names no default queue
  kNotAccepting,          // the queue does not accept jobs; subject: the queue
  kJobRefused,            // the queue refused the job for another reason; subject: the queue
  kDocumentRefused,       // the queue refused a document of the job; subject: the queue
  kJobFailed,             // the queue aborted, cancelled or held the job; subject: the queue
  kArchive,               // the archive cannot take the copy; subject: the archive's directory
};

// A failure of a printer as its message explains it: the kind, its subject, and the
// technical reason (English, for the administrator), which the message keeps whole.
struct PrinterFailure {
  PrinterFault fault = PrinterFault::kUnexplained;
  std::string subject;
  std::string reason;
};

// A failure of the printer object or its canvas (no printer, output that cannot be written,
// drawing while no document is open). It is not one of the agent's own reported failures: it
// ends the job through the generic error report. what() is the technical reason.
class PrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  explicit PrinterError(const PrinterFailure& failure)
      : std::runtime_error(failure.reason), fault_(failure.fault), subject_(failure.subject) {}

  PrinterFailure failure() const { return {fault_, subject_, what()}; }

 private:
  PrinterFault fault_ = PrinterFault::kUnexplained;
  std::string subject_;
};

// The face that the agent's reports are printed in: every font it asks a canvas for is of
// this family.
inline constexpr char kReportFace[] = "Courier New";

enum class Orientation { kPortrait, kLandscape };

enum class Colour { kBlack, kNone };

// The brush styles that the agent draws with (the three shades are hatches), with the
// values by which the host's brush styles number them.
enum class BrushStyle : std::uint8_t {
  kSolid = 0,
  kClear = 1,
  kBDiagonal = 5,
  kCross = 6,
  kDiagCross = 7,
};

// The font description every printer font is made from, field for field the single-byte
// form of the system's logical font record.
struct LogFont {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  std::array<char, 32> lfFaceName{};

  friend bool operator==(const LogFont&, const LogFont&) = default;
};

// The pen, the brush and the current position of a canvas, as a canvas begins with them:
// what it keeps from call to call besides its font.
struct CanvasState {
  Colour pen_colour = Colour::kBlack;
  std::int32_t pen_width = 1;
  Colour brush_colour = Colour::kBlack;
  BrushStyle brush_style = BrushStyle::kSolid;
  // Where the next LineTo starts.
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The drawing surface of the printer. Font, pen and brush are state of the canvas: they
// outlive pages and documents until changed.
class Canvas {
 public:
  virtual ~Canvas() = default;

  // Selects the measuring font: `face` at `points` points at the printer's resolution.
  virtual void SetPointFont(std::string_view face, int points) = 0;
  // Makes a font from `font` and hands it to the canvas as its current font; the font held
  // before is released.
  virtual void SetFont(const LogFont& font) = 0;
  // Releases the current font; the canvas holds none until the next SetPointFont/SetFont.
  virtual void ReleaseFont() = 0;
  // The resolution at which the current font's point size is converted to pixels: the
  // printer's vertical resolution in dots per inch.
  virtual int FontPixelsPerInch() const = 0;
  // Width of `text` in the current font, in printer pixels.
  virtual int TextWidth(std::string_view text) const = 0;

  // Draws the one character `code` (code page 1250) with the top of its cell at (x, y).
  virtual void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) = 0;
  virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
  // A line with the pen from the current position to (x, y), which becomes the position.
  virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
  // Outline with the pen, inside with the brush.
  virtual void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;

  virtual void SetPenColour(Colour colour) = 0;
  virtual void SetPenWidth(std::int32_t width) = 0;
  virtual void SetBrushColour(Colour colour) = 0;
  virtual void SetBrushStyle(BrushStyle style) = 0;
};

// The printer object. Drawing, NewPage and EndDoc while no document is open fail with a
// PrinterError, as does changing the orientation while printing.
class Printer {
 public:
  virtual ~Printer() = default;

  // Starts a document (with its first page) in the current orientation.
  virtual void BeginDoc() = 0;
  // Ends the current page and the document.
  virtual void EndDoc() = 0;
  // The job failed with the current document open. A printer that makes documents of its
  // own (a PDF, PNG pages, a print server's job) discards it, so that nothing of a failed
  // job is named, sent or archived; one that puts each page on paper as it is drawn ends it
  // as EndDoc does, so that the pages drawn so far print. Throws what EndDoc throws.
  virtual void AbandonDoc() { EndDoc(); }
  // Ends the page and starts the next.
  virtual void NewPage() = 0;
  virtual bool Printing() const = 0;
  // Applies to documents begun afterwards.
  virtual void SetOrientation(Orientation orientation) = 0;
  // Height of the printable area of the current orientation, in printer pixels.
  virtual std::int32_t PageHeight() const = 0;
  virtual Canvas& GetCanvas() = 0;

  // A copy of the report begins: the `number`-th (from 1) of the job's `copies`; its
  // documents follow. A printer whose destination names documents names them after it.
  virtual void BeginCopy(int number, int copies) {
    static_cast<void>(number);
    static_cast<void>(copies);
  }
  // The documents ended since the previous EndCopy (or since the job began) are one copy of
  // the report. A printer that keeps a record of the job counts them; others have nothing to
  // do.
  virtual void EndCopy() {}
  // The print job ends: every document of it has ended, and no other follows. A printer that
  // collects the job's documents into one job of its destination delivers that job now;
  // others, whose documents are delivered as they end, have nothing to do. Called at most
  // once, with no document open. Throws PrinterError when the job cannot be delivered.
  virtual void EndJob() {}
  // What became of the job: after EndJob, where it went (the queue that took it, whether it
  // waits there stopped, the files written); before, or after a failure, as far as the
  // printer got. The printers that wrap others tell the one's that prints.
  virtual JobOutcome Outcome() const { return {}; }
};

}  // namespace lentar::platform
