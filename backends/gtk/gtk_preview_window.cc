/*
 * Shows a laid-out report page by page in a modal GTK dialog and turns the way it closes into
 * print, back or cancel. RunPreview has the report lay itself out on a canvas made for the
 * resolution it asks for, then runs a Preview over both. Buttons and keys change the page, the fit
 * or the zoom, which recomputes the scale and queues a redraw; the page's image is made only when
 * the area is painted, and one image is kept. A failed drawing closes the dialog, and its
 * exception is rethrown once GTK's loop has returned.
 */
#include "backends/gtk/gtk_preview_window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/cairo/cairo_canvas.h"
#include "backends/common/paper_layout.h"
#include "backends/gtk/gtk_display.h"
#include "backends/gtk/preview_page_image.h"

namespace lentar::backends::gtk {
namespace {

constexpr char kTitle[] = "Náhled tisku";
// The dialog's own answers are positive because GTK's predefined responses are negative, so the
// two cannot collide.
constexpr int kBackResponse = 1;
constexpr int kFailedResponse = 2;
// The grey around the page, in screen pixels.
constexpr int kGap = 16;
// The zoom levels: the page's size on the screen against its size on paper.
constexpr std::array kZooms{0.25, 0.33, 0.5, 0.67, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// A page's image is never made larger than this many pixels (160 MB), whatever the paper.
constexpr double kMaxImagePixels = 40e6;
// The screen's resolution where GDK does not know it.
constexpr double kDefaultScreenDpi = 96;
// The colour of the mark on a side of the printable area beyond which something is drawn.
constexpr double kMarkRed = 0.85;
constexpr double kMarkWidth = 3;

// The two fits take the scale from the window's size and follow it when it changes; kZoom takes it
// from zoom_ and ignores the window.
enum class Fit { kWidth, kPage, kZoom };

// Signal handlers and actions hold the object's address, so it can be neither copied nor moved
// while the dialog exists.
class Preview {
 public:
  Preview(platform::ReportPreview& report, platform::PreviewLayout layout,
          std::unique_ptr<cairo::CairoCanvas> canvas, bool offer_back);
  ~Preview();
  Preview(const Preview&) = delete;
  Preview& operator=(const Preview&) = delete;

  PreviewAnswer Run();

 private:
  static gboolean KeyPressed(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean Drawn(GtkWidget*, cairo_t* cr, gpointer self);
  static void Resized(GtkWidget*, GdkRectangle* allocation, gpointer self);

  // What a toolbar button does.
  struct Action {
    Preview* preview;
    // A plain function pointer, so the lambdas given to Button cannot capture; they reach the
    // window through their argument.
    void (*run)(Preview&);
  };

  GtkWidget* Button(const char* icon, const char* name, void (*clicked)(Preview&));
  GtkWidget* Toolbar();
  void ShowPage(std::size_t page);
  void Step(int pages);
  void SetFit(Fit fit);
  void Zoom(int steps);
  // The scale of the page's image from the fit or the zoom, and the widgets that follow it.
  void UpdateScale();
  void UpdateLabels();
  // The image of the page shown at the scale, made when it is not; false when it cannot be.
  bool PageImage();
  void Paint(cairo_t* cr);
  void MarkOverflow(cairo_t* cr, double x, double y) const;
  void Fail();
  common::PaperLayout Paper() const;
  // Turns screen pixels per printer pixel into size on screen against size on paper: a scale of
  // 0.16 at 600 dpi on a 96 dpi screen is 0.16 * 600 / 96 = 1.0.
  double ZoomOf(double scale) const { return scale * layout_.sheet.setup.dpi / screen_dpi_; }

  platform::ReportPreview& report_;
  // Constant, so the number of pages never changes under page_, which stays a valid index unless
  // there are no pages at all.
  const platform::PreviewLayout layout_;
  // The canvas that the report was laid out on, used again to draw each page.
  std::unique_ptr<cairo::CairoCanvas> canvas_;
  double screen_dpi_ = kDefaultScreenDpi;
  // Each action is allocated on its own, because the click handlers keep its address and a growing
  // vector would move its elements.
  std::vector<std::unique_ptr<Action>> actions_;

  GtkWidget* dialog_ = nullptr;
  GtkWidget* area_ = nullptr;
  GtkWidget* scrolled_ = nullptr;
  GtkWidget* page_label_ = nullptr;
  GtkWidget* zoom_label_ = nullptr;
  GtkWidget* page_overflow_label_ = nullptr;
  GtkWidget* first_ = nullptr;
  GtkWidget* previous_ = nullptr;
  GtkWidget* next_ = nullptr;
  GtkWidget* last_ = nullptr;

  std::size_t page_ = 0;
  Fit fit_ = Fit::kPage;
  // Read only while fit_ is kZoom; a fit leaves the last chosen level here untouched.
  double zoom_ = 1;
  double scale_ = 0;  // screen pixels per printer pixel
  // The size of the scrolled window that scale_ was last computed for, which Resized compares with
  // the new one.
  int fitted_width_ = 0;
  int fitted_height_ = 0;

  std::unique_ptr<cairo::SheetImage> image_;
  // With image_scale_ the key of the kept image. That scale counts device pixels, so on a screen
  // with a scale factor of 2 it is twice scale_.
  std::size_t image_page_ = 0;
  double image_scale_ = 0;

  // Set once and never cleared, so that a repaint before the dialog has closed does not try the
  // drawing again.
  bool failed_ = false;
  // Stays empty when the drawing gave no image without throwing; Run then answers with a cancel.
  std::exception_ptr failure_;
};

// The pages whose drawing reaches outside the printable area.
int Overflowing(const platform::PreviewLayout& layout) {
  return static_cast<int>(std::count_if(layout.pages.begin(), layout.pages.end(),
                                        [](const auto& page) { return page.overflow.Any(); }));
}

// Builds the whole window but leaves showing it to gtk_dialog_run in Run. The toolbar comes before
// the first UpdateScale and UpdateLabels, which write to its labels and buttons.
Preview::Preview(platform::ReportPreview& report, platform::PreviewLayout layout,
                 std::unique_ptr<cairo::CairoCanvas> canvas, bool offer_back)
    : report_(report), layout_(std::move(layout)), canvas_(std::move(canvas)) {
  if (const double dpi = gdk_screen_get_resolution(gdk_screen_get_default()); dpi > 0)
    screen_dpi_ = dpi;
  dialog_ = gtk_dialog_new();
  GtkWindow* window = GTK_WINDOW(dialog_);
  gtk_window_set_title(window, kTitle);
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  const GdkRectangle screen =
      WorkArea(gdk_display_get_default()).value_or(GdkRectangle{0, 0, 1024, 768});
  // Whole-number arithmetic, multiplied before it is divided: a work area of 1920 by 1080 gives a
  // window of 1344 by 972.
  gtk_window_set_default_size(window, screen.width * 7 / 10, screen.height * 9 / 10);

  GtkDialog* dialog = GTK_DIALOG(dialog_);
  if (offer_back)
    gtk_dialog_add_button(dialog, "_Zpět", kBackResponse);
  gtk_dialog_add_button(dialog, "Zr_ušit", GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(dialog, "_Tisk", GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(dialog, GTK_RESPONSE_OK);

  GtkWidget* content = gtk_dialog_get_content_area(dialog);
  gtk_box_pack_start(GTK_BOX(content), Toolbar(), FALSE, FALSE, 0);
  // The count of the pages that reach outside the printable area, and beside it whether the
  // page shown is one of them: one row, so that paging does not change the page's room.
  GtkWidget* overflow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  if (const int overflowing = Overflowing(layout_); overflowing > 0) {
    gtk_box_pack_start(
        GTK_BOX(overflow),
        gtk_label_new(("Stran mimo tisknutelnou oblast: " + std::to_string(overflowing)).c_str()),
        FALSE, FALSE, 0);
  }
  page_overflow_label_ = gtk_label_new("Tato strana přesahuje tisknutelnou oblast.");
  // Keeps the gtk_widget_show_all below from showing the label; UpdateLabels alone decides whether
  // it is seen.
  gtk_widget_set_no_show_all(page_overflow_label_, TRUE);
  gtk_box_pack_start(GTK_BOX(overflow), page_overflow_label_, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(content), overflow, FALSE, FALSE, 0);

  scrolled_ = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_widget_set_vexpand(scrolled_, TRUE);
  gtk_widget_set_hexpand(scrolled_, TRUE);
  area_ = gtk_drawing_area_new();
  // A drawing area takes no keyboard focus by default, and the focus is put on it below.
  gtk_widget_set_can_focus(area_, TRUE);
  // A drawing area cannot scroll by itself, so GTK wraps it in a viewport; the size that
  // UpdateScale requests then decides when scroll bars appear.
  gtk_container_add(GTK_CONTAINER(scrolled_), area_);
  gtk_box_pack_start(GTK_BOX(content), scrolled_, TRUE, TRUE, 0);
  g_signal_connect(area_, "draw", G_CALLBACK(Drawn), this);
  g_signal_connect(scrolled_, "size-allocate", G_CALLBACK(Resized), this);
  // Connected to the dialog, the handler runs before the window passes the key to the focused
  // widget, so Page Down turns the page instead of scrolling.
  g_signal_connect(dialog_, "key-press-event", G_CALLBACK(KeyPressed), this);
  gtk_widget_show_all(content);
  // Enter on the page prints, as the dialog's default; the keys page.
  gtk_window_set_focus(window, area_);
  // The scrolled window has no real size yet, so this fit is provisional; the first size-allocate
  // brings the true one through Resized.
  UpdateScale();
  UpdateLabels();
}

Preview::~Preview() {
  // Destroying the dialog here, before the members go, ends the signals while the actions and the
  // image they use still exist.
  gtk_widget_destroy(dialog_);
  FlushGtkEvents();
}

GtkWidget* Preview::Button(const char* icon, const char* name, void (*clicked)(Preview&)) {
  GtkWidget* button = gtk_button_new_from_icon_name(icon, GTK_ICON_SIZE_BUTTON);
  gtk_widget_set_tooltip_text(button, name);
  // The button shows only an icon, so assistive technologies get its name from here, the same text
  // as the tooltip.
  atk_object_set_name(gtk_widget_get_accessible(button), name);
  // A click leaves the focus on the page, so that Enter afterwards still prints instead of
  // pressing the button again.
  gtk_widget_set_focus_on_click(button, FALSE);
  actions_.push_back(std::make_unique<Action>(Action{this, clicked}));
  // The plus turns the lambda into a plain function pointer, which G_CALLBACK can cast.
  g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton*, gpointer data) {
                     const Action& action = *static_cast<const Action*>(data);
                     action.run(*action.preview);
                   }),
                   actions_.back().get());
  return button;
}

GtkWidget* Preview::Toolbar() {
  GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
  GtkBox* box = GTK_BOX(bar);
  first_ =
      Button("go-first-symbolic", "První strana", [](Preview& preview) { preview.ShowPage(0); });
  previous_ = Button("go-previous-symbolic", "Předchozí strana",
                     [](Preview& preview) { preview.Step(-1); });
  page_label_ = gtk_label_new("");
  next_ = Button("go-next-symbolic", "Další strana", [](Preview& preview) { preview.Step(1); });
  // Without pages the subtraction wraps to the largest std::size_t, which ShowPage rejects as out
  // of range.
  last_ = Button("go-last-symbolic", "Poslední strana",
                 [](Preview& preview) { preview.ShowPage(preview.layout_.pages.size() - 1); });
  for (GtkWidget* widget : {first_, previous_, page_label_, next_, last_})
    gtk_box_pack_start(box, widget, FALSE, FALSE, 0);
  gtk_box_pack_start(box, gtk_separator_new(GTK_ORIENTATION_VERTICAL), FALSE, FALSE, 4);
  gtk_box_pack_start(box,
                     Button("zoom-fit-best-symbolic", "Na šířku okna",
                            [](Preview& preview) { preview.SetFit(Fit::kWidth); }),
                     FALSE, FALSE, 0);
  gtk_box_pack_start(box,
                     Button("zoom-original-symbolic", "Celá strana",
                            [](Preview& preview) { preview.SetFit(Fit::kPage); }),
                     FALSE, FALSE, 0);
  gtk_box_pack_start(
      box, Button("zoom-out-symbolic", "Zmenšit", [](Preview& preview) { preview.Zoom(-1); }),
      FALSE, FALSE, 0);
  zoom_label_ = gtk_label_new("");
  gtk_box_pack_start(box, zoom_label_, FALSE, FALSE, 0);
  gtk_box_pack_start(
      box, Button("zoom-in-symbolic", "Zvětšit", [](Preview& preview) { preview.Zoom(1); }), FALSE,
      FALSE, 0);
  gtk_box_pack_start(box, gtk_separator_new(GTK_ORIENTATION_VERTICAL), FALSE, FALSE, 4);
  GtkWidget* destination = gtk_label_new(("Cíl: " + ValidUtf8(layout_.sheet.destination)).c_str());
  // A long destination is shortened in its middle, so both its beginning and its end stay
  // readable.
  gtk_label_set_ellipsize(GTK_LABEL(destination), PANGO_ELLIPSIZE_MIDDLE);
  gtk_label_set_max_width_chars(GTK_LABEL(destination), 40);
  gtk_box_pack_start(box, destination, FALSE, FALSE, 0);
  gtk_box_pack_start(box, gtk_label_new(("Kopie: " + std::to_string(layout_.copies)).c_str()),
                     FALSE, FALSE, 8);
  return bar;
}

PreviewAnswer Preview::Run() {
  const int response = gtk_dialog_run(GTK_DIALOG(dialog_));
  // Checked before the response, since the dialog also closes when drawing threw. Here
  // gtk_dialog_run has returned, so the exception unwinds no GTK frames, and the destructor still
  // removes the window.
  if (failure_)
    std::rethrow_exception(failure_);
  if (response == GTK_RESPONSE_OK)
    return PreviewAnswer::kPrint;
  if (response == kBackResponse)
    return PreviewAnswer::kBack;
  // Covers the cancel button, Escape, the window's close box and a page that could not be drawn.
  return PreviewAnswer::kCancel;
}

// TRUE ends the handling of a key; FALSE lets GTK go on with it, which is how Enter reaches the
// default button and Escape closes the dialog.
gboolean Preview::KeyPressed(GtkWidget*, GdkEventKey* event, gpointer self) {
  Preview& preview = *static_cast<Preview*>(self);
  const bool control = (event->state & GDK_CONTROL_MASK) != 0;
  switch (event->keyval) {
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      preview.Step(1);
      return TRUE;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      preview.Step(-1);
      return TRUE;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      preview.ShowPage(0);
      return TRUE;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      preview.ShowPage(preview.layout_.pages.size() - 1);
      return TRUE;
    case GDK_KEY_plus:
    // On many keyboards plus is Shift with the equals key, so Ctrl and that key zoom in without
    // Shift too.
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      if (!control)
        return FALSE;
      preview.Zoom(1);
      return TRUE;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      if (!control)
        return FALSE;
      preview.Zoom(-1);
      return TRUE;
    case GDK_KEY_p:
    case GDK_KEY_P:
      if (!control)
        return FALSE;
      // Ends gtk_dialog_run with the same response as the print button.
      gtk_dialog_response(GTK_DIALOG(preview.dialog_), GTK_RESPONSE_OK);
      return TRUE;
    default:
      return FALSE;
  }
}

gboolean Preview::Drawn(GtkWidget*, cairo_t* cr, gpointer self) {
  static_cast<Preview*>(self)->Paint(cr);
  return TRUE;
}

void Preview::Resized(GtkWidget*, GdkRectangle* allocation, gpointer self) {
  Preview& preview = *static_cast<Preview*>(self);
  // Only a new size fits the page anew: fitting it changes the page's size, not the window's.
  if (preview.fit_ == Fit::kZoom ||
      (allocation->width == preview.fitted_width_ && allocation->height == preview.fitted_height_))
    return;
  preview.UpdateScale();
}

// Ignores a page out of range as well as the one shown, so callers need not check the upper end,
// and a repeated Home does not scroll the page back.
void Preview::ShowPage(std::size_t page) {
  if (page >= layout_.pages.size() || page == page_)
    return;
  page_ = page;
  // A new page is shown from its top.
  GtkAdjustment* vertical = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scrolled_));
  gtk_adjustment_set_value(vertical, gtk_adjustment_get_lower(vertical));
  // Pages may differ in orientation, so the fit is computed anew; page_ must be set by then,
  // because Paper reads it.
  UpdateScale();
  UpdateLabels();
}

void Preview::Step(int pages) {
  // Signed, so that a step back from page 0 gives -1 and is dropped; a step past the last page is
  // left to ShowPage.
  const auto target = static_cast<std::ptrdiff_t>(page_) + pages;
  if (target >= 0)
    ShowPage(static_cast<std::size_t>(target));
}

void Preview::SetFit(Fit fit) {
  fit_ = fit;
  UpdateScale();
}

void Preview::Zoom(int steps) {
  // The next level up or down from the zoom shown, which a fit may have put between two.
  const double now = ZoomOf(scale_);
  // From a fitted 0.6 the next levels are 0.67 and 0.5. The margin of one percent is for rounding:
  // a zoom of 1.0 that comes out as 0.9999 would otherwise find 1.0 as the next level up and not
  // move. At 4.0 a step up stays there, as does a step down at 0.25.
  if (steps > 0) {
    const auto* above = std::upper_bound(kZooms.begin(), kZooms.end(), now * 1.01);
    zoom_ = above == kZooms.end() ? kZooms.back() : *above;
  } else {
    const auto* below = std::lower_bound(kZooms.begin(), kZooms.end(), now * 0.99);
    zoom_ = below == kZooms.begin() ? kZooms.front() : *(below - 1);
  }
  // Has to precede UpdateScale, which reads zoom_ only in this mode.
  fit_ = Fit::kZoom;
  UpdateScale();
}

common::PaperLayout Preview::Paper() const {
  // Without pages there is no pages[page_] to ask, so the sheet's own orientation stands in.
  const platform::Orientation orientation =
      layout_.pages.empty() ? layout_.sheet.orientation : layout_.pages[page_].orientation;
  return common::LayOutPaper(layout_.sheet.setup, orientation);
}

void Preview::UpdateScale() {
  const common::PaperLayout paper = Paper();
  const int dpi = layout_.sheet.setup.dpi;
  // The paper's size in printer pixels, at least 1 because the scale is divided by it.
  const double width = std::max(1, common::PointsToPixels(paper.width, dpi));
  const double height = std::max(1, common::PointsToPixels(paper.height, dpi));
  GtkAllocation room;
  gtk_widget_get_allocation(scrolled_, &room);
  fitted_width_ = room.width;
  fitted_height_ = room.height;
  // The gap is taken off on both sides: a window 800 wide leaves 768 for the page.
  const double free_width = std::max(1, room.width - 2 * kGap);
  const double free_height = std::max(1, room.height - 2 * kGap);
  // At zoom 1 on a 96 dpi screen and at 600 dpi this is 0.16: paper 8.5 inches wide, 5100 printer
  // pixels, becomes 816 screen pixels.
  double scale = zoom_ * screen_dpi_ / dpi;
  if (fit_ == Fit::kWidth)
    scale = free_width / width;
  else if (fit_ == Fit::kPage)
    scale = std::min(free_width / width, free_height / height);
  // The image has width * height * (scale * factor)² pixels, hence the root and the division by
  // the factor. For 5100 by 6600 printer pixels and a factor of 2 the limit is about 0.545, so at
  // 600 dpi on a 96 dpi screen the level 4.0 is shown as 341 %.
  scale = std::min(
      scale, std::sqrt(kMaxImagePixels / (width * height)) / gtk_widget_get_scale_factor(area_));
  scale_ = scale;
  gtk_widget_set_size_request(area_, static_cast<int>(std::ceil(width * scale)) + 2 * kGap,
                              static_cast<int>(std::ceil(height * scale)) + 2 * kGap);
  // Taken from the scale after the fit and the limit, so the label tells the size really shown,
  // not the level chosen.
  const std::string percent = std::to_string(std::lround(ZoomOf(scale) * 100)) + " %";
  gtk_label_set_text(GTK_LABEL(zoom_label_), percent.c_str());
  // A new page or scale may leave the requested size as it was, and then nothing else would cause
  // a redraw.
  gtk_widget_queue_draw(area_);
}

void Preview::UpdateLabels() {
  const std::size_t count = layout_.pages.size();
  std::string text = "Žádná strana se netiskne";
  bool overflow = false;
  if (count > 0) {
    const platform::PreviewPage& page = layout_.pages[page_];
    text = "Strana " + std::to_string(page_ + 1) + " z " + std::to_string(count);
    // Where only some pages print, which of the report's this one is.
    if (static_cast<std::size_t>(page.ordinal) != page_ + 1)
      text += " (v sestavě strana " + std::to_string(page.ordinal) + ")";
    overflow = page.overflow.Any();
  }
  gtk_label_set_text(GTK_LABEL(page_label_), text.c_str());
  gtk_widget_set_visible(page_overflow_label_, overflow);
  gtk_widget_set_sensitive(first_, page_ > 0);
  gtk_widget_set_sensitive(previous_, page_ > 0);
  // Written as an addition because count - 1 would wrap when there are no pages; both buttons are
  // then disabled.
  gtk_widget_set_sensitive(next_, page_ + 1 < count);
  gtk_widget_set_sensitive(last_, page_ + 1 < count);
}

// Called at each paint, so scrolling or uncovering the window uses the kept image; only another
// page, scale or scale factor draws anew.
bool Preview::PageImage() {
  if (failed_ || layout_.pages.empty())
    return false;
  // On a screen of more pixels than the window's units the page is drawn in its pixels.
  const int factor = gtk_widget_get_scale_factor(area_);
  const double scale = scale_ * factor;
  if (image_ && image_page_ == page_ && image_scale_ == scale)
    return true;
  // Released before the next one is made, so that two large images are not held at once and a
  // failure leaves no old page behind.
  image_.reset();
  try {
    image_ = DrawPreviewPage(report_, *canvas_, layout_, page_, scale);
  } catch (...) {
    // An exception must not pass through the C code of GTK that called the draw handler, so it is
    // stored for Run.
    failure_ = std::current_exception();
  }
  if (!image_) {
    Fail();
    return false;
  }
  // Makes cairo measure the image in window units: with a factor of 2, 1600 image pixels cover 800
  // units at full sharpness.
  cairo_surface_set_device_scale(image_->surface(), factor, factor);
  image_page_ = page_;
  image_scale_ = scale;
  return true;
}

void Preview::Paint(cairo_t* cr) {
  // The grey is painted first, so it surrounds the page and is all that is seen when there is no
  // image.
  cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
  cairo_paint(cr);
  if (!PageImage())
    return;
  cairo_surface_t* surface = image_->surface();
  const int factor = gtk_widget_get_scale_factor(area_);
  const int width = gtk_widget_get_allocated_width(area_);
  const int height = gtk_widget_get_allocated_height(area_);
  // The image's width is in device pixels and the area's in window units, hence the division. The
  // page is centred but never closer than the gap: 768 units in an area of 1000 start at 116, in
  // one of 780 at 16.
  const double x = std::max(kGap, (width - cairo_image_surface_get_width(surface) / factor) / 2);
  const double y = std::max(kGap, (height - cairo_image_surface_get_height(surface) / factor) / 2);
  cairo_set_source_surface(cr, surface, x, y);
  cairo_paint(cr);
  MarkOverflow(cr, x, y);
}

// Expects the page's top left corner in window units. It is reached only after PageImage
// succeeded, so pages[page_] exists.
void Preview::MarkOverflow(cairo_t* cr, double x, double y) const {
  const platform::Overflow& overflow = layout_.pages[page_].overflow;
  if (!overflow.Any())
    return;
  // The sides of the printable area beyond which the printer cuts the drawing off.
  const common::PaperLayout paper = Paper();
  const int dpi = layout_.sheet.setup.dpi;
  // Margins are in points and go through printer pixels to the screen: a quarter inch at 600 dpi
  // is 150 pixels, at a scale of 0.16 it is 24 units.
  const double left = x + common::PointsToPixels(paper.left, dpi) * scale_;
  const double top = y + common::PointsToPixels(paper.top, dpi) * scale_;
  const double right = left + common::PointsToPixels(paper.printable_width, dpi) * scale_;
  const double bottom = top + common::PointsToPixels(paper.printable_height, dpi) * scale_;
  const std::array<std::pair<bool, std::array<double, 4>>, 4> sides{{
      {overflow.left, {left, top, left, bottom}},
      {overflow.top, {left, top, right, top}},
      {overflow.right, {right, top, right, bottom}},
      {overflow.bottom, {left, bottom, right, bottom}},
  }};
  // The marked sides are gathered as separate lines in one path, which the single stroke at the
  // end draws.
  for (const auto& [marked, line] : sides) {
    if (!marked)
      continue;
    cairo_move_to(cr, line[0], line[1]);
    cairo_line_to(cr, line[2], line[3]);
  }
  cairo_set_source_rgb(cr, kMarkRed, 0, 0);
  cairo_set_line_width(cr, kMarkWidth);
  // Separate lines have no joins; the square ends reach half the line's width further and fill the
  // corner where two marked sides meet.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_stroke(cr);
}

void Preview::Fail() {
  // The window closes; the report, or failure_, tells why.
  if (failed_)
    return;
  // Set before the response is sent, so that whatever runs in answer to it already finds the
  // drawing given up.
  failed_ = true;
  gtk_dialog_response(GTK_DIALOG(dialog_), kFailedResponse);
}

}  // namespace

PreviewAnswer RunPreview(platform::ReportPreview& report, const platform::PrinterSelection* chosen,
                         bool offer_back) {
  std::unique_ptr<cairo::CairoCanvas> canvas;
  // The canvas can be made only once the report names the resolution, so it is made in this
  // callback; it stays owned here while the report uses the reference.
  auto layout = report.LayOut(chosen, [&](int dpi) -> platform::Canvas& {
    canvas = std::make_unique<cairo::CairoCanvas>(dpi);
    return *canvas;
  });
  // Without a layout, or when the report never asked for a canvas, no window opens and the answer
  // is a cancel.
  if (!layout || !canvas)
    return PreviewAnswer::kCancel;
  // Only the owning pointer moves; the canvas keeps its address, so a reference the report took
  // during the layout stays valid while the preview runs.
  Preview preview(report, std::move(*layout), std::move(canvas), offer_back);
  return preview.Run();
}

}  // namespace lentar::backends::gtk
