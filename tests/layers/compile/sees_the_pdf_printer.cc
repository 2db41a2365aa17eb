// A source with the include root of the console back end, which must not see another back
// end: this does not compile.
#include "backends/pdf/pdf_printer.h"
