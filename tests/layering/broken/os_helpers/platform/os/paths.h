// The os helpers reaching up into the registry stand-in.
#include "platform/registry/registry.h"
