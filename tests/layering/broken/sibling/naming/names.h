// The naming library reaching across to its sibling, the Notes engine.
#include "notes/notes_engine.h"
