/*
 * Two recording canvases write into one shared log, so the log shows both which canvas received an
 * operation and in what order. Each table entry runs one operation through a ForwardingCanvas,
 * first without a copy and then with one, and the log is compared with the text expected. The
 * questions check their answers inside the entry itself, because the log holds the call and not
 * the value returned.
 */
#include "platform/forwarding_canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lentar {
namespace {

// A canvas that writes each operation, with its arguments, into a log that several share.
class RecordingCanvas final : public platform::Canvas {
 public:
  RecordingCanvas(const char* name, std::string& log) : name_(name), log_(log) {}

  void SetPointFont(std::string_view face, int points) override {
    Log("SetPointFont " + std::string(face) + " " + std::to_string(points));
  }
  // The face name is read up to its first zero character, so the array has to hold one after the
  // name.
  void SetFont(const platform::LogFont& font) override {
    Log("SetFont " + std::string(font.lfFaceName.data()) + " " + std::to_string(font.lfHeight));
  }
  void ReleaseFont() override { Log("ReleaseFont"); }
  int FontPixelsPerInch() const override {
    Log("FontPixelsPerInch");
    return 600;
  }
  // Ten units for each byte, so "abc" gives 30, the answer the table expects to come back through
  // the forwarding canvas.
  int TextWidth(std::string_view text) const override {
    Log("TextWidth " + std::string(text));
    return static_cast<int>(text.size()) * 10;
  }
  void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) override {
    Log("TextOut " + Numbers({x, y, code}));
  }
  void MoveTo(std::int32_t x, std::int32_t y) override { Log("MoveTo " + Numbers({x, y})); }
  void LineTo(std::int32_t x, std::int32_t y) override { Log("LineTo " + Numbers({x, y})); }
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
    Log("Rectangle " + Numbers({x1, y1, x2, y2}));
  }
  void SetPenColour(platform::Colour colour) override {
    Log("SetPenColour " + Numbers({static_cast<int>(colour)}));
  }
  void SetPenWidth(std::int32_t width) override { Log("SetPenWidth " + Numbers({width})); }
  void SetBrushColour(platform::Colour colour) override {
    Log("SetBrushColour " + Numbers({static_cast<int>(colour)}));
  }
  void SetBrushStyle(platform::BrushStyle style) override {
    Log("SetBrushStyle " + Numbers({static_cast<int>(style)}));
  }

 private:
  static std::string Numbers(std::initializer_list<std::int32_t> numbers) {
    std::string text;
    for (const std::int32_t number : numbers) {
      // The space goes in only once there is text before it, so {3, 4} becomes "3 4" with none at
      // either end.
      if (!text.empty())
        text += ' ';
      text += std::to_string(number);
    }
    return text;
  }
  // Const, so that the const questions can log too: log_ is a reference, and the string behind it
  // stays writable.
  void Log(const std::string& operation) const { log_ += name_ + (": " + operation) + "\n"; }

  std::string name_;
  std::string& log_;
};

// Every operation reaches the canvas with its arguments, and the copy, when there is one,
// just before it; the questions only the canvas answers.
TEST(ForwardingCanvas, PassesEveryOperationOnToTheCopyThenTheCanvas) {
  platform::LogFont font;
  font.lfHeight = -50;
  font.lfFaceName = {'A', 'r', 'i', 'a', 'l'};
  struct Case {
    const char* logged;
    std::function<void(platform::Canvas&)> operation;
    // True for an operation that returns a value: with a copy present, the log must still show the
    // canvas alone.
    bool question;
  };
  const Case cases[] = {
      {"SetPointFont Courier New 10", [](auto& c) { c.SetPointFont("Courier New", 10); }, false},
      {"SetFont Arial -50", [&](auto& c) { c.SetFont(font); }, false},
      {"ReleaseFont", [](auto& c) { c.ReleaseFont(); }, false},
      {"FontPixelsPerInch", [](auto& c) { EXPECT_EQ(c.FontPixelsPerInch(), 600); }, true},
      {"TextWidth abc", [](auto& c) { EXPECT_EQ(c.TextWidth("abc"), 30); }, true},
      {"TextOut 1 2 65", [](auto& c) { c.TextOut(1, 2, 'A'); }, false},
      {"MoveTo 3 4", [](auto& c) { c.MoveTo(3, 4); }, false},
      {"LineTo 5 6", [](auto& c) { c.LineTo(5, 6); }, false},
      {"Rectangle 7 8 9 10", [](auto& c) { c.Rectangle(7, 8, 9, 10); }, false},
      {"SetPenColour 1", [](auto& c) { c.SetPenColour(platform::Colour::kNone); }, false},
      {"SetPenWidth 11", [](auto& c) { c.SetPenWidth(11); }, false},
      {"SetBrushColour 1", [](auto& c) { c.SetBrushColour(platform::Colour::kNone); }, false},
      {"SetBrushStyle 6", [](auto& c) { c.SetBrushStyle(platform::BrushStyle::kCross); }, false},
  };
  for (const bool with_copy : {false, true}) {
    std::string log;
    RecordingCanvas canvas("canvas", log);
    RecordingCanvas copy("copy", log);
    platform::ForwardingCanvas forwarding(canvas, with_copy ? &copy : nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.logged) + (with_copy ? ", with a copy" : ""));
      // Emptied before each operation, so the comparison sees the lines of this one alone.
      log.clear();
      c.operation(forwarding);
      const std::string expected = std::string("canvas: ") + c.logged + "\n";
      // With a copy, MoveTo has to give "copy: MoveTo 3 4" and then "canvas: MoveTo 3 4"; the
      // reverse order fails.
      EXPECT_EQ(log, with_copy && !c.question ? "copy: " + std::string(c.logged) + "\n" + expected
                                              : expected);
    }
  }
}

}  // namespace
}  // namespace lentar
