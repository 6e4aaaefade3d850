// The Notes C++ API stand-in: every class and global function in one include.
#pragma once

#include "platform/notesapi/lndatabase.h"
#include "platform/notesapi/lnglobal.h"
#include "platform/notesapi/lnitem.h"
#include "platform/notesapi/lnnote.h"
#include "platform/notesapi/lnrichtext.h"
#include "platform/notesapi/lnsession.h"
#include "platform/notesapi/lnstring.h"
#include "platform/notesapi/lnviewfolder.h"
#include "platform/notesapi/unid.h"
