// A source with the include root of the console back end, which must not see the core: this
// does not compile.
#include <render/renderer.h>
