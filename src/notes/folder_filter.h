// Which views of a mailbox are worth converting, and the preview tree's icon of a folder.
#pragma once

#include <string_view>

namespace ostrel {

// Whether a view (not a folder) is listed by a scan: its name contains, case-sensitively, one
// of "$Sent", "$Draft", "$JunkMail", "$ToDo", "$Journal", "$Follow-Up", "My Contacts",
// "By Diary Date", "By Category", "All Documents", "$All", or is exactly "($Meetings)", or
// show_all_views is set. Folders are always listed.
bool IsListedView(std::u16string_view name, bool show_all_views);

// The icon code of a folder of the preview tree, by exact name (without its trailing "\"):
// "($Inbox)" 8, "($Sent)" 10, "($Trash)" and "($JunkMail)" 7, "My Contacts" 4, "($Alarms)",
// "($Calendar)" and "($Meetings)" 3, "($Drafts)" 1, "($ToDo)" 5, "By Diary Date" 9; any other
// name 2 with at least one entry, 1 when empty.
int FolderIconCode(std::u16string_view name, long entry_count);

}  // namespace ostrel
