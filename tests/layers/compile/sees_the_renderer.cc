// A source compiled as the console back end's, which must not see the core: this is refused,
// whatever the spelling.
#include <render/renderer.h>
