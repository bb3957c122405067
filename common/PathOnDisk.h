#pragma once
// A file name on Linux is bytes, and not every name is UTF-8; a file dialog
// of Qt carries text only. Such a name is shown in its readable form
// (toValidUtf8: UTF-8 as it stands, each other byte as its Windows-1252
// letter, as the recent list shows it) and comes back from the dialog as the
// UTF-8 of that text. This finds the bytes on disk again, so that the file
// the user opened is the file written, and a name formed from it keeps its
// bytes.

#include <string>

namespace common {

// The path (bytes) that `chosen`, a path as text (UTF-8, "/" separated, as a
// dialog gives it), stands for. `proposed` is the path the dialog proposed
// (bytes, absolute, or empty for none):
// 1. the proposed path itself when `chosen` reads as it does: the proposal
//    accepted, whether its file exists or not;
// 2. otherwise step by step from the root: a step that names an entry of its
//    folder as typed stays; one that names none but reads as an entry of that
//    folder is that entry's bytes (the first in byte order where several read
//    alike); the last step that names no entry but reads as the proposed
//    name is the proposed name's bytes; any other step stays as typed.
std::string pathOnDisk(const std::string& chosen, const std::string& proposed = {});

} // namespace common
