// A source with the include root of the console back end, which sees the interfaces.
#include "platform/notifier.h"
