/*
 * Runs the platform dialog. A process-wide window factory builds each dialog's window, and CDialog
 * forwards control calls to it, doing nothing while no window exists. Values move between controls
 * and members through DoDataExchange and the DDX_ functions. A refused text shows a message,
 * focuses its field and throws through CDataExchange::Fail; UpdateData catches this and returns
 * false, so OnOK keeps the dialog open. Window events come back through WindowNotify and the
 * reflect handlers, which run what the dialog registered for each control id.
 */
#include "platform/core/dialog.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/cp1252.h"
#include "platform/core/services.h"

namespace plat {
namespace {
IWindowFactory* g_factory = nullptr;
}
IWindowFactory* WindowFactory() { return g_factory; }
// Returns the factory it replaces, so a caller can put it back.
IWindowFactory* SetWindowFactory(IWindowFactory* factory) {
  IWindowFactory* previous = g_factory;
  g_factory = factory;
  return previous;
}
}  // namespace plat

namespace {

// Thrown by CDataExchange::Fail and caught by UpdateData.
struct ExchangeFailed {};

// Only spaces and tabs count, the same blanks the parsers skip in front.
bool OnlyBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

}  // namespace

// The throw leaves DoDataExchange at once, so fields after the refused one are not exchanged.
void CDataExchange::Fail() { throw ExchangeFailed{}; }

// Locale-free both ways, so a decimal comma never appears or is accepted.
std::string FloatToDialogText(float value) {
  char buf[64];
  // Six significant digits in general format: 0.1f gives "0.1" and 1234567 gives "1.23457e+06".
  const auto r = std::to_chars(buf, buf + sizeof(buf), static_cast<double>(value), std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}

bool ParseDialogFloat(const std::string& text, float& value) {
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  // from_chars takes no leading plus, so one is skipped; "+-5" keeps its plus and fails.
  if (*begin == '+' && begin[1] != '-') ++begin;
  if (*begin == '\0') return false;
  double d = 0;
  const auto r = std::from_chars(begin, text.c_str() + text.size(), d);
  // Infinite, not-a-number and out-of-range texts are not numbers a user means.
  if (r.ec != std::errc() || !OnlyBlanks(r.ptr) || !std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  value = static_cast<float>(d);
  return true;
}

bool ParseDialogInt(const std::string& text, int& value) {
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  if (*begin == '\0') return false;
  char* end = nullptr;
  // errno is cleared so that any ERANGE comes from this strtol. The INT32 bounds matter where long
  // has 64 bits.
  errno = 0;
  const long v = std::strtol(begin, &end, 10);
  if (end == begin || !OnlyBlanks(end) || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

namespace {
// A refused text: tell the user, put the focus on the control, end the exchange.
[[noreturn]] void Refuse(CDataExchange* pDX, int id, const std::string& message, const std::string& caption = "") {
  // Fail throws, so Refuse never returns, as its [[noreturn]] states.
  pDX->m_pDlgWnd->ShowRefusal(message, caption, {id}, plat::MB_OK | plat::MB_ICONWARNING);
  pDX->Fail();
}
}  // namespace

void DDX_Text(CDataExchange* pDX, int id, float& value) {
  if (pDX->m_bSaveAndValidate) {
    float v;
    // A refused text leaves value unchanged, because Refuse throws before the assignment.
    if (!ParseDialogFloat(pDX->m_pDlgWnd->GetDlgItemText(id), v)) Refuse(pDX, id, "Please enter a number.");
    value = v;
  } else {
    pDX->m_pDlgWnd->SetDlgItemText(id, FloatToDialogText(value));
  }
}

// The same parse as for float, without the FLT_MAX bound, written back with 15 significant digits.
void DDX_Text(CDataExchange* pDX, int id, double& value) {
  if (pDX->m_bSaveAndValidate) {
    const std::string text = pDX->m_pDlgWnd->GetDlgItemText(id);
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    if (*begin == '+' && begin[1] != '-') ++begin;
    double v = 0;
    const auto r = std::from_chars(begin, text.c_str() + text.size(), v);
    if (*begin == '\0' || r.ec != std::errc() || !OnlyBlanks(r.ptr) || !std::isfinite(v))
      Refuse(pDX, id, "Please enter a number.");
    value = v;
  } else {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::general, 15);
    pDX->m_pDlgWnd->SetDlgItemText(id, std::string(buf, r.ptr));
  }
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
  if (pDX->m_bSaveAndValidate) {
    int v;
    if (!ParseDialogInt(pDX->m_pDlgWnd->GetDlgItemText(id), v)) Refuse(pDX, id, "Please enter an integer.");
    value = v;
  } else {
    pDX->m_pDlgWnd->SetDlgItemText(id, std::to_string(value));
  }
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
  if (pDX->m_bSaveAndValidate)
    value = pDX->m_pDlgWnd->GetDlgItemText(id);
  else
    pDX->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_FileText(CDataExchange* pDX, int id, std::string& value, const std::string& field) {
  // Filling the control needs no check. Saving refuses text holding characters the result files
  // cannot hold and names them in the message.
  if (!pDX->m_bSaveAndValidate) return DDX_Text(pDX, id, value);
  const std::string text = pDX->m_pDlgWnd->GetDlgItemText(id);
  const std::string outside = plat::CharsOutsideCodePage(text);
  if (!outside.empty())
    Refuse(pDX, id,
           field + " holds characters that the result files cannot hold:\n\n" + outside +
               "\n\nThe result files hold Western European letters and signs only. "
               "Please replace these characters and try again!",
           "Characters Not Allowed");
  value = text;
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  if (pDX->m_bSaveAndValidate)
    value = pDX->m_pDlgWnd->IsDlgButtonChecked(id);
  else
    pDX->m_pDlgWnd->CheckDlgButton(id, value);
}

void DDX_Radio(CDataExchange* pDX, const std::vector<int>& ids, int& value) {
  if (pDX->m_bSaveAndValidate) {
    // -1 when no button in ids is checked; otherwise the index of the first checked one.
    value = -1;
    for (size_t i = 0; i < ids.size(); ++i)
      if (pDX->m_pDlgWnd->IsDlgButtonChecked(ids[i])) {
        value = static_cast<int>(i);
        break;
      }
  } else {
    for (size_t i = 0; i < ids.size(); ++i)
      pDX->m_pDlgWnd->CheckDlgButton(ids[i], static_cast<int>(i) == value ? 1 : 0);
  }
}

void DDX_CBString(CDataExchange* pDX, int id, std::string& value) {
  plat::IDialogWindow* w = pDX->m_pDlgWnd->Window();
  if (!w) return;
  if (pDX->m_bSaveAndValidate) {
    const int sel = w->GetCurSel(id);
    // With nothing selected in the list, the control's own text is taken.
    value = sel >= 0 ? w->GetItemText(id, sel) : w->GetText(id);
  } else {
    // Selects the first entry that begins with the value, as a list selection by text does.
    for (int i = 0, n = w->GetCount(id); i < n; ++i)
      if (w->GetItemText(id, i).compare(0, value.size(), value) == 0) {
        w->SetCurSel(id, i);
        return;
      }
  }
}

namespace {
// A function-local static, so one help callback exists before any dialog does and is shared by all
// of them.
std::function<void()>& FrameworkHelp() {
  static std::function<void()> help;
  return help;
}
}  // namespace

void CDialog::SetFrameworkHelp(std::function<void()> help) { FrameworkHelp() = std::move(help); }

void CDialog::ShowFrameworkHelp() {
  if (FrameworkHelp()) FrameworkHelp()();
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() { m_window.reset(); }

// PreSubclassWindow runs before the modal loop. After the loop OnDestroy runs while the window
// still exists, and the window is then released. The result is -1 when there is no factory or no
// window.
int CDialog::DoModal() {
  plat::IWindowFactory* factory = plat::WindowFactory();
  if (!factory) return -1;
  plat::IDialogWindow* parent = m_pParentWnd ? m_pParentWnd->Window() : nullptr;
  m_window = factory->CreateDialogWindow(m_nIDTemplate, *this, parent, false);
  if (!m_window) return -1;
  PreSubclassWindow();
  m_modal = true;
  m_nModalResult = m_window->RunModal();
  m_modal = false;
  OnDestroy();
  m_window.reset();
  return m_nModalResult;
}

bool CDialog::Create(UINT templateId, CWnd* parent) {
  plat::IWindowFactory* factory = plat::WindowFactory();
  if (!factory) return false;
  m_nIDTemplate = templateId;
  m_window = factory->CreateDialogWindow(templateId, *this, parent ? parent->Window() : nullptr, true);
  if (!m_window) return false;
  PreSubclassWindow();
  WindowInit();  // a page initialises when its window is built; it is shown later
  return true;
}

bool CDialog::CreateModeless(CWnd* parent) {
  plat::IWindowFactory* factory = plat::WindowFactory();
  if (!factory) return false;
  m_window = factory->CreateDialogWindow(m_nIDTemplate, *this, parent ? parent->Window() : nullptr, false);
  if (!m_window) return false;
  PreSubclassWindow();
  WindowInit();
  return true;
}

void CDialog::DestroyWindow() {
  // A modal dialog is ended through EndDialog, and DoModal does its cleanup. A modeless one gets
  // OnDestroy and loses its window here.
  if (m_modal) {
    EndDialog(IDCANCEL);
    return;
  }
  if (!m_window) return;
  OnDestroy();
  m_window.reset();
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  if (m_window) m_window->EndModal(result);
}

bool CDialog::UpdateData(bool save) {
  // Without a window there are no controls, so the exchange counts as done.
  if (!m_window) return true;  // nothing to exchange with
  CDataExchange dx(this, save);
  try {
    DoDataExchange(&dx);
  } catch (const ExchangeFailed&) {
    return false;
  }
  return true;
}

void CDialog::OnOK() {
  // A refused field keeps the dialog open, with the focus already moved there by the refusal.
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::SetStyle(unsigned style) {
  m_dwStyle = style;
  // Only the disabled bit reaches the window now; the other bits are just stored.
  if (m_window) m_window->EnableWindow((style & WS_DISABLED) == 0);
}

bool CDialog::WindowInit() {
  // Controls are filled from the members before OnInitDialog, so it sees their values and can
  // change them.
  UpdateData(false);
  return OnInitDialog();
}

void CDialog::WindowNotify(int id, int notification) {
  // A registered handler for this id and notification comes first, even for clicks on IDOK and
  // IDCANCEL, and replaces the default OK and Cancel handling.
  auto it = m_handlers.find({id, notification});
  if (it != m_handlers.end()) {
    it->second();
    return;
  }
  if (notification != plat::BN_CLICKED) return;
  if (id == IDOK) OnOK();
  else if (id == IDCANCEL) OnCancel();
}

void CDialog::OnNotify(int id, int notification, std::function<void()> handler) {
  m_handlers[{id, notification}] = std::move(handler);
}

bool CDialog::HasControl(int id) const { return m_window && m_window->HasControl(id); }

void CDialog::SetDlgItemText(int id, const std::string& text) {
  if (m_window) m_window->SetText(id, text);
}

std::string CDialog::GetDlgItemText(int id) const { return m_window ? m_window->GetText(id) : std::string(); }

void CDialog::OnReflectCtlColor(int id, std::function<bool(plat::StaticLook&)> handler) {
  m_reflectCtlColor[id] = std::move(handler);
}

void CDialog::OnReflectSetCursor(int id, std::function<bool()> handler) { m_reflectSetCursor[id] = std::move(handler); }

void CDialog::OnReflectPaint(int id, std::function<void(plat::IPaintDC&)> handler) {
  m_reflectPaint[id] = std::move(handler);
}

bool CDialog::WindowCtlColorStatic(int id, plat::StaticLook& look) {
  const auto it = m_reflectCtlColor.find(id);
  return it != m_reflectCtlColor.end() && it->second(look);
}

bool CDialog::WindowSetCursor(int id) {
  const auto it = m_reflectSetCursor.find(id);
  return it != m_reflectSetCursor.end() && it->second();
}

bool CDialog::WindowPaintControl(int id, plat::IPaintDC& dc) {
  const auto it = m_reflectPaint.find(id);
  if (it == m_reflectPaint.end()) return false;
  it->second(dc);
  return true;
}

void CDialog::EnableControl(int id, bool enable) {
  if (m_window) m_window->Enable(id, enable);
}

bool CDialog::IsControlEnabled(int id) const { return m_window && m_window->IsEnabled(id); }

void CDialog::ShowControl(int id, bool show) {
  if (m_window) m_window->Show(id, show);
}

bool CDialog::IsControlVisible(int id) const { return m_window && m_window->IsVisible(id); }

void CDialog::CheckDlgButton(int id, int state) {
  if (m_window) m_window->SetCheck(id, state);
}

int CDialog::IsDlgButtonChecked(int id) const { return m_window ? m_window->GetCheck(id) : 0; }

void CDialog::CheckRadioButton(int first, int last, int id) {
  if (!m_window) return;
  // Only ids that exist between first and last are set, so gaps in the range are skipped.
  for (int i = first; i <= last; ++i)
    if (m_window->HasControl(i)) m_window->SetCheck(i, i == id ? 1 : 0);
}

bool CDialog::FocusControl(int id) {
  // A missing, disabled or hidden control cannot take the focus; returning false lets
  // FocusRefusedField try the next field.
  if (!m_window || id <= 0 || !m_window->HasControl(id) || !m_window->IsEnabled(id) || !m_window->IsVisible(id))
    return false;
  m_window->SetFocus(id);
  return true;
}

bool CDialog::FocusRefusedField(const std::vector<int>& fields) {
  // The first field that can take the focus gets it; when none can, the focus stays where it was.
  for (int id : fields)
    if (FocusControl(id)) return true;
  return false;
}

void CDialog::ShowRefusal(const std::string& message, const std::string& caption, const std::vector<int>& fields,
                          unsigned flags) {
  plat::MessageBox(message, caption, flags);
  FocusRefusedField(fields);
}

void CDialog::CenterWindow() {
  if (m_window) m_window->CenterWindow();
}
