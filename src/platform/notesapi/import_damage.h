// The mark an import leaves on a document whose items it could not store whole (see
// docs/dxl-import.md): a text item with one value per such item, "ITEM: reason (FILE line N)".
// Whoever converts the document names these items as damaged.
#pragma once

namespace ostrel {

inline constexpr char kImportDamagedItem[] = "$ImportDamaged";

}  // namespace ostrel
