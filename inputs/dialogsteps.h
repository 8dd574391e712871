// Steps the input dialogs share: reporting a failure, the change comment, help, the edit colour, and
// refusing a text that is not a number.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/genbase.h"
#include "platform/core/dialog.h"

struct DerivedDust;

namespace steps {

constexpr int kOptionColour = 0xFFFACD;  // RGB(255,250,205)

// Shows g_strMessage, when it is not empty, under title; empties it.
void ReportMessage(const char* title);

// Shows the object's failed check (g_strMessage, emptied) under title; the
// keyboard then goes to the field the check names first, its text selected, so
// what the user types next replaces it. A check that names no field leaves it
// where it was.
void ReportRefusal(CDialog& dialog, CGenBase& medium, const char* title);
// Tells a wizard page (no other dialog) whether the user can change any of the
// fields a refusal names on it; a page whose refused values lie only in fields
// it disables lets the wizard move on.
void NoteRefusedFields(CDialog& dialog, const std::vector<int>& fields);

// In Site Risk Assessment with a changed value: the comment prompt. False
// when the user cancelled it.
bool CommentGiven(CGenBase& medium, const char* title);

// The medium's working files written by write, then the change comment. A
// change that gets no comment (cancelled, or not written) does not stand:
// every working file write replaced is renamed back as it was, which needs no
// room on the disk, and the dust derived in memory is put back (false, the
// dialog stays open). False also when write fails.
bool WriteWithComment(CGenBase& medium, const char* title, const std::function<bool()>& write);
// The comment for a change made while aside collected the working files it
// replaced; without it the change is undone as above (false).
bool CommentOrUndo(CGenBase& owner, const char* title, CWorkingFilesAside& aside, const DerivedDust& dustBefore);

// The end of a medium's read as its dialog is built: a good read leaves the
// medium unchanged and no message behind; a failed one shows its text, which
// is then said and not left for a caller to show again.
// Returns read.
BOOL AfterOpeningRead(CGenBase& medium, BOOL read);

// Writes the medium's working file: what body writes, then the close; a
// close that lost data is reported with the message failure (0). A file that
// cannot be created is reported with cannotCreate, when given.
BOOL WriteWorkingFile(CGenBase& medium, const std::string& name, const char* failure,
                      const std::function<void(std::ostream&)>& body, const char* cannotCreate = nullptr);

// The OK of a medium dialog: the exchange, the check (its failure's text
// shown under errorTitle), the working file, the change comment; then the
// dialog ends with IDOK. validate and write may do more than the medium's
// own check and writer.
void AcceptMedium(CDialog& dialog, CGenBase& medium, const char* errorTitle, const char* commentTitle,
                  const std::function<bool()>& validate, const std::function<bool()>& write);
template <class Medium>
void AcceptMedium(Medium& medium, const char* errorTitle, const char* commentTitle) {
  AcceptMedium(medium, medium, errorTitle, commentTitle, [&medium] { return medium.ValidateData() != 0; },
               [&medium] { return medium.WriteTempFile() != 0; });
}

// Reset: the medium's working file goes (the next read takes the default
// file) and the dialog ends with the code 3.
void ResetMedium(CDialog& dialog, const std::string& medium);

// The "Help?" button; the help key over a control (over none: the framework's help).
void ShowHelpTopic(int topic);
void ShowControlHelp(int id);

// During a save exchange: refuses text that is not a number ("Please enter a
// number.", the focus on the control) and ends the exchange.
void RequireNumber(CDataExchange* pDX, int id, const std::string& text);

// True when every listed edit holds a number; says nothing. Handlers that run
// on every keystroke test this before they exchange, so that a half-typed
// number neither pops a message nor takes the focus away.
bool AllNumbers(const CDialog& dialog, const std::vector<int>& ids);
bool AllNumbers(const CDialog& dialog, const int* ids, int count);

// Puts text into a control without the dialog's own change handlers running.
class QuietFill {
public:
  explicit QuietFill(int& depth) : m_depth(depth) { ++m_depth; }
  ~QuietFill() { --m_depth; }
  QuietFill(const QuietFill&) = delete;
  QuietFill& operator=(const QuietFill&) = delete;

private:
  int& m_depth;
};

}  // namespace steps
