// A source compiled as the console back end's, which does not link libcups: this is refused.
#include <cups/cups.h>
