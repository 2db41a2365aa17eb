// Built into the agent when it is built with the leak checker: the memory that GTK's
// libraries keep until the process ends is not the agent's leak.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libexpat.so\n"
         "leak:libdbus-1.so\n"
         "leak:libatk-bridge-2.0.so\n"
         "leak:libgtk-3.so\n";
}
