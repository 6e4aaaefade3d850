// The kinds of item of a mail database, with the codes the folder item loop dispatches on.
#pragma once

namespace ostrel {

enum class ItemKind : int {
  Email = 2,
  Calendar = 3,
  Contact = 4,
  Task = 5,
  Journal = 9,
};

}  // namespace ostrel
