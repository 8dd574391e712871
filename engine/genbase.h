// The file mixin carried by the media, the model, the run dialogs and the
// application: a changed-from-defaults flag, one input and one output text
// stream, file helpers and number-to-text.
#pragma once

#include <string>
#include <vector>

#include "platform/core/filemove.h"
#include "platform/core/textfile.h"

using BOOL = int;

// Text of the first failure, carried from where it is detected to where it is
// shown. Emptied by whoever shows it.
extern std::string g_strMessage;

extern const std::string g_strVersion;  // "2.0"
extern const std::string g_strBuild;    // "Build1"
extern const std::string g_strError;    // "ERROR"

class CRewriteSet;

class CGenBase {
public:
  CGenBase();
  virtual ~CGenBase() = 0;
  CGenBase(const CGenBase&) = delete;
  CGenBase& operator=(const CGenBase&) = delete;

  enum OpenMode { modeWrite = 0, modeAppend = 1 };

  // Every file the program writes is rewritten through these two. The stream
  // writes a temporary file beside path (in append mode it starts as a copy of
  // the file's bytes); FinishRewrite checks every write and the close and only
  // then renames it over path. On any failure, path keeps its old contents
  // (or stays absent) and the temporary file is removed; a stream destroyed or
  // closed without the finish keeps nothing either.
  // With deferred, a whole temporary file is not renamed but added there as a
  // move for the caller to make with the rest of its set (CRewriteSet).
  static BOOL BeginRewrite(plat::CTextOutFile& out, const std::string& path, int mode);
  static BOOL FinishRewrite(plat::CTextOutFile& out, std::vector<plat::FileMove>* deferred = nullptr);
  // The temporary file's name for a file named base: hidden, with the writing
  // process and a number no one can guess, ".<base>.<pid>-<token>.part".
  static std::string RewriteTempName(const std::string& base, long pid, unsigned long long token);
  // 1 for a name of that pattern.
  static BOOL IsRewriteTempName(const std::string& name);  // tests only
  // Removes the temporary files a crash left in folder: regular files of the
  // user running the program whose name has the pattern and whose process is
  // this one or no longer runs (a running program may still be writing its
  // own), except those in keep.
  // Returns how many went.
  static int RemoveLeftoverRewrites(const std::string& folder, const std::vector<std::string>& keep = {});
  // The start's clean-up of what a crash left in the program, Output and
  // Input folders (a set being saved, a batch file being imported), except
  // what a kept journal names.
  static void RemoveStartLeftovers(const std::vector<std::string>& keep);
  // Finishes, or undoes, the set moves a crash interrupted whose journals lie
  // in the program folder (plat::RecoverFileSetMoves), before the leftovers
  // go. Returns what the user is told: which results now hold the interrupted
  // run's files, which were kept as they were, which could be neither (and
  // where their files are), and which journals were not acted on; empty when
  // nothing was mended (or only working files, which go at start-up anyway).
  // Every file a journal left in place names goes to kept, for the purge to leave.
  static std::string FinishInterruptedMoves(const std::string& folder, std::vector<std::string>* kept = nullptr);

  // The file that path names once every link is followed, whether it exists
  // or not; empty when the links go round in a loop, or lead to or through a
  // link or file of another user's in a folder others can write to
  // (plat::TrustedTarget). A rewrite replaces that file, so a link stays a link.
  static std::string LinkTarget(std::string path);

  // Opens the output stream to write the file anew, through BeginRewrite.
  BOOL CreateOutputFile(const std::string& path);
  // 1 when the file can be opened for reading; never waits on a pipe.
  static BOOL FileExists(const std::string& path);
  // 1 when anything of that name exists, readable or not: the test by which a
  // reader tells a missing file (fall back) from an unreadable one (error).
  static BOOL PathExists(const std::string& path);
  BOOL OpenOutputFile(const std::string& path, int mode);
  BOOL OpenOutputFile(const std::string& path) { return OpenOutputFile(path, modeWrite); }
  // Finishes the rewrite; a lost write, a failed close or a failed rename is
  // 0 with "Closing Output File Error!" in g_strMessage ("Closing Input File
  // Error!" for the input stream).
  BOOL CloseOutputFile();
  // Finishes the rewrite into a set of files replaced together (CloseOutputFile
  // when set is null); the same failure text.
  BOOL CloseOutputFile(CRewriteSet* set);
  BOOL CloseInputFile();

  static BOOL CheckFileExtension(const std::string& path, const std::string& ext);
  BOOL BrowseForFile(std::string& path, const std::string& ext, int open, const std::string& initialDir);
  BOOL BrowseForFileName(std::string& name, std::string& path, const std::string& ext, int open);
  BOOL CopyInputToOutput();
  static void RemoveFile(const std::string& path);
  // Removes a working file the purge finds, without opening it: whatever is
  // there (a file that cannot be read, a link, a pipe) goes, except a folder,
  // which is never emptied. 1 when nothing of that name is left; otherwise 0
  // with the reason in reason.
  static BOOL RemoveWorkingFile(const std::string& path, std::string& reason);
  // Moves the file or link at path aside, within its folder, under a rewrite's
  // temporary name (which the next start-up removes should the session end
  // first), by a rename that replaces nothing. The name it went to; empty when
  // nothing was there, it is not a file or a link, or it could not be moved.
  static std::string SetAside(const std::string& path);
  static std::string GetCurrentDir();

  static std::string FloatToText(float value);
  static std::string FloatToTextPrec(float value, int decimals);

  // Change comments in "comment.tmp" of the program folder.
  BOOL AddComment(const std::string& title);
  BOOL AppendComments();
  // Appends "\n" and a confirmed comment to the comment file through this
  // object's own output stream; 0 when it could not be written.
  BOOL AppendCommentText(const std::string& text);

  // Reads and validates every medium in a fixed order; 0 at the first failure,
  // its text in g_strMessage.
  static BOOL CheckAllInputs();

  int m_bChanged = 0;
  // The fields (control ids) the last failed check's message names, in its
  // order: the one value it refused, or the values of a check about several
  // together (a sum of two shares); its dialog puts the keyboard in the first
  // the user can reach. Empty when the check names no field.
  std::vector<int> m_refusedFields;
  plat::CTextInFile m_inFile;
  plat::CTextOutFile m_outFile;
};

// Keeps a change of working files undoable without writing a byte. While one
// collects on its thread, every working file a rewrite (or a CRewriteSet)
// replaces is moved in by a journalled set move whose files set aside are held
// (plat::HeldFileSet); Undo puts each set back, or removes a file the change
// created. What is not undone stands: the files set aside go. A file that
// could not be put back is never removed: it stays recorded, and is put back
// at the next chance (HeldBack) or at the next start.
class CWorkingFilesAside {
public:
  CWorkingFilesAside();
  ~CWorkingFilesAside();
  CWorkingFilesAside(const CWorkingFilesAside&) = delete;
  CWorkingFilesAside& operator=(const CWorkingFilesAside&) = delete;

  // Ends the collecting: later rewrites replace their files as usual.
  void Stop();
  // Puts every file back as it stood; the paths that could not be (the first
  // failure's cause is noted, plat::NoteFailure).
  std::vector<std::string> Undo();

  // Whether one collects on this thread: a set moved now is to be held.
  static bool Collecting();
  // Before the change rewrites path once more: the set that replaced it
  // before is put back, so that one set holds its earlier self. 0 or the
  // error that stopped it.
  static int PutBackEarlierWrite(const std::string& path);
  // Takes a set just moved for the change that collects: the set that
  // replaced path (empty for a set of several files).
  static void Hold(plat::HeldFileSet held, const std::string& path = std::string());
  // Called by the rewrite of a working file written in place (a pipe), so
  // that its earlier state cannot be kept.
  static void WrittenInPlace(const std::string& path);

  // What keeps a working file (at any of the names given: the working file,
  // the file its link leads to) from being read or written: files of a
  // change or a load that could not be put back as they were, tried again
  // first. The text names them; empty when nothing keeps it.
  static std::string HeldBack(const std::vector<std::string>& names);
  // What a box says of files that could not be put back: the list of them,
  // and that they are kept and put back later.
  static std::string NotPutBackText(const std::vector<std::string>& names);

private:
  struct Entry {
    std::string path;
    plat::HeldFileSet held{};  // the set that replaced it
    bool inPlace = false;      // or written in place: its earlier state is lost
  };
  std::vector<Entry> m_entries;
  CWorkingFilesAside* m_outer = nullptr;
  bool m_collecting = true;
  bool m_undone = false;
};

// The files of one run, replaced together. Each file is written once through
// BeginRewrite to its temporary file and handed to Keep; Commit moves every
// kept file over its target as one set (plat::MoveFileSet). Any failure (a
// lost write, a failed move, or a set given up without Commit) removes the
// temporary files, and every target keeps its old contents.
// An earlier result that the run no longer writes (its spreadsheet, when this
// run asked for none) goes with the same move, so the name's results are
// wholly the new run's, or wholly the earlier ones after any failure or crash.
class CRewriteSet {
public:
  CRewriteSet() = default;
  ~CRewriteSet() { Discard(); }
  CRewriteSet(const CRewriteSet&) = delete;
  CRewriteSet& operator=(const CRewriteSet&) = delete;

  // Closes out, begun by BeginRewrite, keeping its file for the set; 0 when
  // anything written to it was lost (the set then commits nothing).
  BOOL Keep(plat::CTextOutFile& out);
  // The file or link at path is set aside by Commit's move and removed once
  // the move is done (put back should it fail). Nothing else is touched: not
  // a folder or anything else standing there, nor a file a link leads to.
  void Retire(const std::string& path);
  // 0 when a kept file was lost or a move failed; nothing is replaced then,
  // unless putting back failed too (NotPutBack). While a change of working
  // files collects, the set is held by it (CWorkingFilesAside).
  BOOL Commit();
  // After a failed Commit: the names that could not be put back as they were.
  const std::vector<std::string>& NotPutBack() const { return m_notPutBack; }
  // Removes the temporary files kept so far.
  void Discard();

private:
  std::vector<plat::FileMove> m_moves;
  std::vector<std::string> m_retired;
  std::vector<std::string> m_notPutBack;
  bool m_lost = false;
};
