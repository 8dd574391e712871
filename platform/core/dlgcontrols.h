// Controls a dialog holds as members: DDX_Control binds one to its control id,
// and from then on it reaches that control through its dialog's window. A
// member not bound, or whose dialog has no window, does nothing and reads as
// empty, like the dialog's own control calls.
#pragma once

#include <string>

#include "platform/core/dialog.h"

class CDlgControl {
public:
  virtual ~CDlgControl() = default;
  void Attach(CDialog* dialog, int id);
  int GetDlgCtrlID() const { return m_nID; }
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  void ShowWindow(bool show);
  void SetWindowText(const std::string& text);
  std::string GetWindowText() const;

protected:
  CDialog* m_pDialog = nullptr;
  int m_nID = 0;
};

class CButton : public CDlgControl {
public:
  // 0 unchecked, 1 checked.
  int GetCheck() const;
  void SetCheck(int state);
};

class CStatic : public CDlgControl {};

class CProgressCtrl : public CDlgControl {
public:
  // The bar's range is 0 to 100.
  void SetPos(int pos);
  int GetPos() const { return m_nPos; }

private:
  int m_nPos = 0;
};

void DDX_Control(CDataExchange* pDX, int id, CDlgControl& control);
