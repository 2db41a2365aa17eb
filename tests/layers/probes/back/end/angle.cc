#include <core/answer.h>
