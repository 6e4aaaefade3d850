// ostrelwork: one worker process of a conversion with more than one worker (ostrelconv --jobs N,
// the wizard's conversion processes). It holds the conversion without the wizard, so that it
// starts without loading the GUI libraries; the run starts it as "ostrelwork --worker" beside
// its own program and talks to it over its standard input and output (conversion/worker.h).
#include <iostream>
#include <string_view>

#include "conversion/worker.h"
#include "notes/notes_engine.h"
#include "platform/os/control_text.h"
#include "platform/os/heap_tuning.h"

int main(int argc, char** argv) {
  ostrel::KeepHeapBetweenItems();
  std::ios::sync_with_stdio(false);
  if (argc != 2 || std::string_view(argv[1]) != "--worker") {
    std::cerr << "ostrelwork: started by a conversion with --jobs, not by hand\n";
    return 2;
  }
  ostrel::NotesEngine engine;
  if (!engine.Initialize()) {
    std::cerr << "ostrelwork: " << ostrel::Printable(engine.LastErrorText()) << "\n";
    return 1;
  }
  return ostrel::RunWorker(engine, std::cin, std::cout, std::cerr);
}
