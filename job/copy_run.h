// One copy of the report: the spool file opened and read from its start, its header taken,
// its lines printed with the page-break rule, the document ended and the file closed. The job
// prints each of its copies so; the preview lays the report out so, and goes on from where an
// earlier reading of the file stood to draw a page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/printer.h"
#include "render/print_state.h"
#include "render/renderer.h"
#include "settings/settings.h"
#include "spool/line_reader.h"
#include "spool/spool_file.h"

namespace lentar::job {

class CopyRun {
 public:
  // Where a reading of the file stood between two lines: the next line is read from here.
  struct Place {
    std::uint64_t position = 0;  // the bytes read, up to and with the look-ahead
    std::uint8_t next_char = 0;  // the look-ahead
  };

  // Reads `file` (bound to `spool_name`) into `line` and prints it from `render` on `printer`
  // with `settings`; all of them stay the caller's.
  CopyRun(const settings::JobSettings& settings, const std::string& spool_name,
          spool::SpoolFile& file, spool::LineState& line, render::RenderState& render,
          platform::Printer& printer);
  CopyRun(const CopyRun&) = delete;
  CopyRun& operator=(const CopyRun&) = delete;

  // Opens the file, reads its header, calls `before_document` (where given) with the count of
  // copies that the header asks for (its first ".ti" other than 0; 0 for none), which
  // JobCopies makes the job's copies of, and begins the copy's document; returns that count.
  // Stops the job (FatalStop) when the file cannot be opened or read.
  std::int32_t Begin(const std::function<void(std::int32_t)>& before_document = {});
  // Opens the file again and reads it up to `place`, where an earlier reading of it stood,
  // for PrintLines to go on from; the line state and the print state are the caller's to set
  // as they were there. Stops the job when the file cannot be opened or read up to there.
  void Resume(const Place& place);
  // Prints the lines up to the end of the file, or until `go_on`, asked after each line (with
  // the page-break rule applied) before the next is read, returns false.
  void PrintLines(const std::function<bool()>& go_on = {});
  // Where the reading stands: between two lines when `go_on` is asked.
  Place Here() const { return {file_.Position(), line_.NextChar}; }
  // Ends the document left open, releases the last font and closes the file. Stops the job
  // when the file cannot be closed.
  void End();

 private:
  // Reads the header; returns its count of copies, as Begin does.
  std::int32_t ReadHeader();
  void ApplyPageBreakRule();
  [[noreturn]] void Unopenable() const;
  [[noreturn]] void Unreadable() const;

  const std::string& spool_name_;
  spool::SpoolFile& file_;
  spool::LineState& line_;
  render::RenderState& render_;
  platform::Printer& printer_;
  spool::LineReader reader_;
  render::Renderer renderer_;
};

}  // namespace lentar::job
