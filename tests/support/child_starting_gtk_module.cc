// A GTK module of the tests, named by GTK_MODULES: as GTK starts, it starts a process, as a
// library that GTK loads may (an accessibility bus), by fork and exec, and that process
// writes its own /proc/self/status into the file that LENTAR_TEST_CHILD_STATUS names.
#include <fcntl.h>
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

// A module that takes each display as it is opened is started at once, as GTK starts, not
// once a display is open.
extern "C" G_MODULE_EXPORT void gtk_module_display_init(GdkDisplay*) {}

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***) {
  const char* path = std::getenv("LENTAR_TEST_CHILD_STATUS");
  if (path == nullptr || gtk_check_version(3, 0, 0) != nullptr)
    return;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int status = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (status >= 0 && ::dup2(status, STDOUT_FILENO) >= 0)
      ::execl("/bin/cat", "cat", "/proc/self/status", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid > 0)
    ::waitpid(pid, nullptr, 0);
}
