// The user and site information printed at the head of every result, and the
// checks its dialog makes before accepting it. One object lives from start-up
// to exit (AppValues().m_pUserInfo) and keeps the last accepted texts.
#pragma once

#include <functional>
#include <string>

#include "engine/genbase.h"
#include "inputs/controls.h"
#include "platform/core/dialog.h"

class CUserInfo : public CDialog, public CGenBase {
public:
  enum { IDD = 171, IDC_USERNAME = 1159, IDC_DATE = 1168, IDC_SITENAME = 1175, IDC_OPERABLEUNIT = 1179 };
  explicit CUserInfo(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  ~CUserInfo() override = default;

  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  // Closes only when every field passes its check.
  void OnOK() override;

  // The first failing check, in the dialog's order: its message and caption,
  // and the field it refuses when field is given. Returns 1 when every field
  // passes.
  int Validate(std::string& message, std::string& caption, int* field = nullptr) const;

  std::string m_strUserName;
  std::string m_strDate;  // stored as typed, never reformatted
  std::string m_strSiteName;
  std::string m_strOperableUnit;

private:
  CStaticLink m_link;
};

// Whether text reads as a date (or date and time) in the user's locale. The
// window side installs the real check; until then month/day/year is accepted.
using DateCheck = std::function<bool(const std::string&)>;
void SetDateCheck(DateCheck check);
bool IsValidDate(const std::string& text);
// The form of date the check expects, shown beside the date field; installed
// with the check, "(mm/dd/yyyy)" until then.
void SetDateHint(std::function<std::string()> hint);
std::string DateHint();
// The fallback: mm/dd/yyyy with a real calendar day.
bool IsMonthDayYear(const std::string& text);

// The "User Designated" age range in months; every new age dialog starts at 12 and 48.
extern int g_nUserAgeLow;
extern int g_nUserAgeHigh;
void ResetUserAgeRange();
// 1 when 0 <= low < high <= 84, else 0 with the message of the first failing
// check (caption "User Designated Age"); highRefused, when given, tells whether
// the message names the high value first rather than the low one.
int ValidateUserAgeRange(int low, int high, std::string& message, bool* highRefused = nullptr);
