// A library folder the layers do not know.
#include "platform/os/text.h"
