/*
 * Holds the user-information and age-range checks and a replaceable date check. SetDateCheck and
 * SetDateHint store callables in function-local statics. IsValidDate and DateHint use those
 * callables once they are installed, and before then fall back to IsMonthDayYear and a fixed hint.
 * CUserInfo's OnOK pulls the texts through DoDataExchange; Validate then walks its checks in
 * order, and the first failure's message, caption and field go to ShowRefusal.
 */
#include "inputs/userinfo.h"

#include "platform/core/services.h"

#include <cstdio>

int g_nUserAgeLow = 12;
int g_nUserAgeHigh = 48;

namespace {
// The static is built on first use, so it exists even if SetDateCheck runs during another file's
// static initialisation. An empty function means no check has been installed.
DateCheck& InstalledCheck() {
  static DateCheck check;
  return check;
}
}  // namespace

void SetDateCheck(DateCheck check) { InstalledCheck() = std::move(check); }

namespace {
std::function<std::string()>& InstalledHint() {
  static std::function<std::string()> hint;
  return hint;
}
}  // namespace

void SetDateHint(std::function<std::string()> hint) { InstalledHint() = std::move(hint); }

std::string DateHint() { return InstalledHint() ? InstalledHint()() : std::string("(mm/dd/yyyy)"); }

bool IsValidDate(const std::string& text) {
  const DateCheck& check = InstalledCheck();
  return check ? check(text) : IsMonthDayYear(text);
}

bool IsMonthDayYear(const std::string& text) {
  int month = 0, day = 0, year = 0, used = 0;
  // %n records how many characters were consumed and is not counted in the return value, so 3
  // means all three numbers were read. The size test then refuses trailing text, such as
  // "1/2/2020x".
  if (std::sscanf(text.c_str(), "%2d/%2d/%4d%n", &month, &day, &year, &used) != 3) return false;
  if (static_cast<size_t>(used) != text.size() || month < 1 || month > 12 || day < 1) return false;
  // February is listed as 29 and cut to 28 in non-leap years. So 2/29/1900 fails (divisible by 100
  // but not 400), while 2/29/2000 passes.
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= (month == 2 && !leap ? 28 : kDays[month - 1]);
}

int CUserInfo::Validate(std::string& message, std::string& caption, int* field) const {
  struct Check {
    bool failed;
    const char* message;
    const char* caption;
    int field;
  };
  // The order of these entries decides which message shows when several fields fail. The format
  // check skips an empty date so the empty-date message wins.
  const Check checks[] = {
      {m_strUserName.empty(), "No user name entered.\n\nPlease enter and try again!", "No User Name Error",
       IDC_USERNAME},
      {m_strDate.empty(), "No date entered.\n\nPlease enter and try again!", "No Date Error", IDC_DATE},
      {!m_strDate.empty() && !IsValidDate(m_strDate), "Invalid Date.\n\nPlease enter and try again!",
       "Date Format Error", IDC_DATE},
      {m_strSiteName.empty(), "No site name entered.\n\nPlease enter and try again!", "No Site Name Error",
       IDC_SITENAME},
      {m_strOperableUnit.empty(), "No operable unit entered.\n\nPlease enter and try again!",
       "No Operable Unit Error", IDC_OPERABLEUNIT},
  };
  for (const Check& c : checks) {
    if (c.failed) {
      message = c.message;
      caption = c.caption;
      // field is optional; a null pointer still gets the message and caption.
      if (field) *field = c.field;
      return 0;
    }
  }
  message.clear();
  caption.clear();
  return 1;
}

void ResetUserAgeRange() {
  g_nUserAgeLow = 12;
  g_nUserAgeHigh = 48;
}

int ValidateUserAgeRange(int low, int high, std::string& message, bool* highRefused) {
  // Computed before the messages but with the same precedence. For example, low -1 and high 90
  // reports the negative low, and highRefused stays false.
  if (highRefused) *highRefused = low >= 0 && high >= 85;
  // Equal ends also fail the last test, so 12 to 12 is refused.
  if (low < 0)
    message = "Negative Age entered.\n\nThe minimum is 0.";
  else if (high >= 85)
    message = "Too large age entered.\n\nThe maximum is 84.";
  else if (low >= high)
    message = "The starting age is larger than the ending age.\n\nTry again.";
  else {
    message.clear();
    return 1;
  }
  return 0;
}

void CUserInfo::DoDataExchange(CDataExchange* pDX) {
  DDX_FileText(pDX, IDC_USERNAME, m_strUserName, "The user name");
  DDX_FileText(pDX, IDC_DATE, m_strDate, "The date");
  DDX_FileText(pDX, IDC_SITENAME, m_strSiteName, "The site name");
  DDX_FileText(pDX, IDC_OPERABLEUNIT, m_strOperableUnit, "The operable unit");
}

bool CUserInfo::OnInitDialog() {
  CenterWindow();
  m_link.SubclassDlgItem(1473, this);
  return true;
}

void CUserInfo::OnOK() {
  // A text the exchange refuses stops here, before any field is checked.
  if (!UpdateData(true)) return;
  std::string message, caption;
  int field = 0;
  if (!Validate(message, caption, &field)) {
    ShowRefusal(message, caption, {field});
    return;
  }
  EndDialog(IDOK);
}
