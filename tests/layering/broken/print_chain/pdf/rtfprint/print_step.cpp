// The print helper reading a mailbox.
#include "notes/notes_engine.h"
