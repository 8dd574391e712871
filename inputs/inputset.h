// Saved input sets (*.svd): the eight medium files joined into one file, and
// split back into the working files.
#pragma once

#include <functional>

#include "engine/genbase.h"

// Asks for a path (kept in AppValues().m_strInputSetPath) and writes the set
// with write (by default WriteInputSet on object); reports the outcome in a
// message box. 1 when the set was written.
BOOL SaveInputSet(CGenBase& object, const std::function<BOOL()>& write = nullptr);
// Writes the set to AppValues().m_strInputSetPath; on 0 the text is in g_strMessage.
BOOL WriteInputSet(CGenBase& object);
// Asks for a set, rewrites the eight working files from it and checks all
// inputs; reports the outcome in a message box. 1 when the set was loaded and passed.
BOOL LoadInputSet(CGenBase& object);
