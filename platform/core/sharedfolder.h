// Names in folders others can write to. Where the system does not guard such
// folders itself, a link or a file another user put there could turn the
// program's writes onto a file of the user's, or feed it that user's data. So
// every name the program reads or writes is taken here, and what stands at it
// in such a folder is used only when the user running the program, or the
// folder's owner, put it there (as the system's own guard for sticky folders
// does). A file of the user's own there is read or written only while no one
// else can write it and it has no other name (hard link), since someone else
// may have written or named it. A folder that only its owner can write to
// keeps its links as they are: the user's own links to result files
// elsewhere are followed.
#pragma once

#include <sys/stat.h>

#include <string>

namespace plat {

// Who owns a file, as the user knows them: their login name, else their number.
std::string OwnerName(uid_t uid);

// The file path names once every link is followed, each only when it may be;
// empty when the links go round in a loop, lead to a name the core cannot hold as it is,
// or lead to (or through) a link or a file another user placed in a folder
// others can write to. In that last case the reason, naming the file and its
// owner, goes to refusal. Nothing at the end is fine: the file is new.
std::string TrustedTarget(std::string path, std::string* refusal = nullptr);

// Why the file fd has open, named path, may not be used (the same reason as
// above, or a file of the user's that others can write or that has other
// names, in a folder others can write to); empty when it may. For a name that was empty when it was checked
// and that someone filled before the open.
std::string RefusalOfOpened(int fd, const std::string& path);
// The same for the file's status, already taken.
std::string RefusalOfOpened(const struct stat& info, const std::string& path);

// Why the program must not read or write at path: the refusal of
// TrustedTarget, or of the file it leads to as an opener's; empty when there
// is none.
std::string RefusalAt(const std::string& path);
// Why what stands at path itself (a link not followed) must not be replaced,
// set aside or removed; empty when it may, or when nothing is there.
std::string RefusalOfEntry(const std::string& path);

// Why the system refused (errno err) to rename or remove what stands at
// path, when another user's ownership is why: in a folder with the sticky
// bit only the owner of a file or of the folder may. Empty otherwise.
std::string RefusalOfMove(const std::string& path, int err);

// The refusal of the last write that was refused, kept for the message of the
// step it failed. A write begun clears it; Take empties it.
void NoteRefusal(const std::string& text);
void ClearRefusal();
std::string TakeRefusal();

// The first file a write could not make, write or put in place since the
// refusal was last cleared, and why (errno err), kept beside it for the failed
// step's message; a step that fails for a full disk or a broken folder then
// names the file and the reason, not only the folder it meant. ClearRefusal
// clears it too; TakeFailure empties it.
void NoteFailure(const std::string& path, int err, const char* what = "written");
void NoteFailure(const std::string& text);
std::string TakeFailure();
// The refusal when there is one, else the failure; empty when neither.
std::string TakeCause();

}  // namespace plat
