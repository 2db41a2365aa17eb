// Built into the programs only with the sanitizers. fontconfig keeps a few bytes of every
// configuration file it parses without a pointer to them; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
