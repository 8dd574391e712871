// What a shared install must be for the program to be safe in it. The program
// keeps its files beside itself, so a lab machine may share one program folder
// among several users. Whoever else can replace a file in the program folder,
// Input/ or Output/ could replace the program, its help viewer or the user's
// results; so such a folder must have the sticky bit (then only a file's owner,
// or the folder's, may rename or remove it), and the user trusts only what the
// user or the program folder's owner (its administrator) placed there.
#pragma once

#include <sys/stat.h>

#include <string>

namespace plat {

// Whether someone other than the user running the program and the owner given
// may write to what info describes: everyone may, or its group may and the
// group has another member (the user's own private group, as umask 002
// systems give every user, is the user's alone; a group the system cannot list
// is taken to have others).
bool OthersCanWrite(const struct stat& info, uid_t owner);

// Why the program must not start on the program folder dir (with its trailing
// "/") and its Input/ and Output/: one of them is writable by others without
// the sticky bit, is a link or no folder, belongs to someone other than the
// user and the program folder's owner, or (in a folder others can write to) is
// missing. The text names the folder and what to do; empty when it may start.
//
// Each folder is opened once, relative to the one above it and without
// following a link, and judged by its handle; the names the program then uses
// are checked to lead to those same folders. Once that holds, no one but the
// user, the folder's owner or the administrator can make them lead elsewhere:
// the folders are theirs, and a folder others can write to keeps them by its
// sticky bit.
std::string InstallFolderRefusal(const std::string& dir);

// Why the file at name in the program folder dir (the help viewer, a help
// document) may not be started or opened as the program's own: it is no
// regular file of its own (a link, a folder), belongs to someone other than
// the user and the program folder's owner, or others can write to it. Empty
// when it may, and when nothing is there.
std::string RefusalOfInstalledFile(const std::string& dir, const std::string& name);

}  // namespace plat
