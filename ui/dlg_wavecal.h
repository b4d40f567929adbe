#pragma once

#include "platform/platform.h"

class CDlgWaveCal : public CDialog {
  DECLARE_DYNAMIC(CDlgWaveCal)
 public:
  enum { IDD = 105 };
  CDlgWaveCal();
  ~CDlgWaveCal() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  DECLARE_MESSAGE_MAP()
};
