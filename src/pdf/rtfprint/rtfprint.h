// The print helper rtfprint: started by the converter once per item with its one-line command
// line as the single argument; prints the item document under its header block to the
// virtual PDF printer and moves the resulting PDF to its unique name in the output folder.
#pragma once

#include <iosfwd>

namespace ostrel {

// Exit status: 0 when the PDF is at its final path, which is then written to out as one line
// (the converter records where the PDF went); 1 when no PDF could be made (the reason goes to
// err), 2 when the command line is wrong.
int RunRtfPrint(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace ostrel
