#pragma once
// The reader's state as the driver prints it, one "name: value" line each: the article, both
// panes' top rows, the active pane, Flags, the lower area's fraction, both scroll bars and the
// menu marks, the bookmarks, and the dialog in front when one is open.

#include <ostream>

class ReaderSession;

void PrintReaderState(ReaderSession& session, std::ostream& out);
