#pragma once
// A file dropped onto Form1 only names the data file: the drop is taken as a
// copy, or else as a link, never as a move, which a file manager would carry
// out by deleting the user's file.

namespace deadwood::frontend {

enum class DropAction { Copy, Link, Refuse };

constexpr DropAction dropActionFor(bool copyOffered, bool linkOffered) {
  return copyOffered ? DropAction::Copy : linkOffered ? DropAction::Link : DropAction::Refuse;
}

}  // namespace deadwood::frontend
