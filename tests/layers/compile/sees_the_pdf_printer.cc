// A source compiled as the console back end's, which must not see another back end: this is
// refused.
#include "backends/pdf/pdf_printer.h"
