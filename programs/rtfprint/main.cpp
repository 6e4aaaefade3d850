// rtfprint: prints one item document under its header block to the virtual PDF printer and
// moves the PDF to its final name (see pdf/rtfprint/rtfprint.h).
#include <iostream>

#include "pdf/rtfprint/rtfprint.h"

int main(int argc, char** argv) { return ostrel::RunRtfPrint(argc, argv, std::cout, std::cerr); }
