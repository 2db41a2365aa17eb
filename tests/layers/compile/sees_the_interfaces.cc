// A source compiled as the console back end's, which sees the interfaces.
#include "platform/notifier.h"
