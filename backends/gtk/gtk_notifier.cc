#include "backends/gtk/gtk_notifier.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "backends/gtk/gtk_display.h"

namespace lentar::backends::gtk {
namespace {

// Room beside the caption in a title bar, for its buttons (close, and often minimise and
// maximise) and the bar's margins.
constexpr int kTitleBarRoom = 120;

// The width of `caption` in bold type in the font of `dialog`, which a title bar takes at
// least.
int CaptionWidth(GtkWidget* dialog, const std::string& caption) {
  PangoLayout* layout = gtk_widget_create_pango_layout(dialog, caption.c_str());
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  g_object_unref(layout);
  return width;
}

void ShowBox(std::string_view caption, std::string_view text, bool error) {
  const std::string title = ValidUtf8(caption);
  const std::string body = ValidUtf8(text);
  // The message type only names the box for accessibility: GTK 3 draws no icon for any, so
  // the error's icon is added by hand. The button is added by hand, so that it reads "OK"
  // in every language.
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL,
                                             error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_OTHER,
                                             GTK_BUTTONS_NONE, "%s", body.c_str());
  GtkWidget* message_area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
  if (GtkWidget* row = gtk_widget_get_parent(message_area); error && GTK_IS_BOX(row)) {
    GtkWidget* icon = gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(icon, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(row), icon, 0);
    gtk_widget_show(icon);
  }
  // A text may hold a path of 255 characters without a blank: it is broken anywhere rather
  // than making the box wider than the screen, and without hyphens that the path lacks.
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
  GList* labels = gtk_container_get_children(GTK_CONTAINER(message_area));
  for (GList* label = labels; label != nullptr; label = label->next) {
    gtk_label_set_line_wrap_mode(GTK_LABEL(label->data), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_attributes(GTK_LABEL(label->data), attributes);
  }
  g_list_free(labels);
  pango_attr_list_unref(attributes);
  GtkWidget* button = gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  // An error's box would be named after its type ("Error") to assistive technologies: it is
  // named by its caption, as every other box.
  atk_object_set_name(gtk_widget_get_accessible(dialog), title.c_str());
  // A short text makes a narrow box, whose title bar would cut its caption short ("Le… 4"):
  // the box is as wide as the caption needs, within the screen.
  int width = CaptionWidth(dialog, title) + kTitleBarRoom;
  if (const auto screen = WorkArea(gtk_widget_get_display(dialog)); screen && screen->width > 0)
    width = std::min(width, screen->width);
  gtk_window_set_default_size(GTK_WINDOW(dialog), width, -1);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  // The text can be selected; the focus on it would show it all selected.
  gtk_widget_grab_focus(button);
  // Every way of closing the box confirms it: whatever the response, the message was seen.
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  FlushGtkEvents();
}

}  // namespace

void GtkNotifier::ShowMessage(std::string_view caption, std::string_view text) {
  if (!GtkDisplayAvailable()) {
    without_display_.ShowMessage(caption, text);
    return;
  }
  ShowBox(caption, text, /*error=*/false);
}

void GtkNotifier::ShowError(std::string_view caption, std::string_view explanation,
                            std::string_view reason) {
  if (!GtkDisplayAvailable()) {
    without_display_.ShowError(caption, explanation, reason);
    return;
  }
  ShowBox(caption, platform::ErrorText(explanation, reason), /*error=*/true);
}

}  // namespace lentar::backends::gtk
