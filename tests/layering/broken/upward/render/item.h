// Render reaching up into the command line.
#include "cli/run_command_line.h"
