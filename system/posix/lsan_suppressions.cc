// Built into the programs only with the sanitizers. fontconfig keeps a few bytes of every
// configuration file it parses without a pointer to them, and GTK's libraries (GTK itself,
// its print back ends, its accessibility bridge with D-Bus, expat) keep what they made until
// the process ends, as does the C library's gettext with the places it looked for a
// catalogue in; none of that is a leak of ours. Those libraries have no frame pointers, so
// the stack of many of their allocations ends in GLib's allocator, or in the C library's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libexpat.so\n"
         "leak:libdbus-1.so\n"
         "leak:libatk-bridge-2.0.so\n"
         "leak:libgtk-3.so\n"
         "leak:libglib-2.0.so\n"
         "leak:__argz_add_sep\n";
}

extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
