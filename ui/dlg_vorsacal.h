#pragma once

#include "platform/platform.h"

class CDlgVorsaCal : public CDialog {
  DECLARE_DYNAMIC(CDlgVorsaCal)
 public:
  enum { IDD = 103 };
  CDlgVorsaCal();
  ~CDlgVorsaCal() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  DECLARE_MESSAGE_MAP()
};
