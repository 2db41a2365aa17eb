#include "backends/gtk/gtk_notifier.h"

#include <gtk/gtk.h>

#include <string>

#include "backends/gtk/gtk_display.h"

namespace lentar::backends::gtk {

void GtkNotifier::ShowMessage(std::string_view caption, std::string_view text) {
  if (!GtkDisplayAvailable()) {
    without_display_.ShowMessage(caption, text);
    return;
  }
  const std::string title = ValidUtf8(caption);
  const std::string body = ValidUtf8(text);
  // GTK_MESSAGE_OTHER: no icon. The button is added by hand, so that it reads "OK" in every
  // language.
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                             GTK_BUTTONS_NONE, "%s", body.c_str());
  // A text may hold a path of 255 characters without a blank: it is broken anywhere rather
  // than making the box wider than the screen, and without hyphens that the path lacks.
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
  GList* labels = gtk_container_get_children(
      GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))));
  for (GList* label = labels; label != nullptr; label = label->next) {
    gtk_label_set_line_wrap_mode(GTK_LABEL(label->data), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_attributes(GTK_LABEL(label->data), attributes);
  }
  g_list_free(labels);
  pango_attr_list_unref(attributes);
  GtkWidget* button = gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  // The text can be selected; the focus on it would show it all selected.
  gtk_widget_grab_focus(button);
  // Every way of closing the box confirms it: whatever the response, the message was seen.
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  FlushGtkEvents();
}

}  // namespace lentar::backends::gtk
