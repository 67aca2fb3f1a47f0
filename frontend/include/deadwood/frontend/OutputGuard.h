#pragma once

namespace deadwood {

// For a program's main, before it opens any file. A file-size limit, or a
// pipe whose reader has gone, makes a write fail, to be reported, instead of
// killing the program (SIGXFSZ, SIGPIPE). A standard stream closed at the
// start is held by a stand-in on which writes fail, so that no file opened
// later takes its number and receives output meant for the terminal.
void guardProcessOutput();

}  // namespace deadwood
