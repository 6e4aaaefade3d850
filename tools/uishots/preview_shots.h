// The pictures of the mailbox preview and of the Domino server file selection: both need data
// behind them, which is made here on the throw-away machine side of the walk.
#pragma once

#include "shooter.h"
#include "ui/main_frame.h"

namespace ostrel::uishots {

// Page 1 on a generated sample mailbox: the folder tree with a ticked folder, the Inbox listed
// and the e-mail with a table and a picture shown ("page1").
void ShootPreviewPage(ui::CMainFrame& frame, Shooter& shooter);

// The Domino server file selection after a search among the servers of notes.ini and a click
// on one of them ("question-enumerate", "domino").
void ShootDominoDialog(ui::CMainFrame& frame, ShotRunner& runner, ShotDialogs& dialogs);

}  // namespace ostrel::uishots
