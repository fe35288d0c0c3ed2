// LOCAL PLACEHOLDER until the progress dialog lands - never land this file as it is.
#include "register/RegisterProgress.h"
class CProgressDlg {};
CRegisterProgress::CRegisterProgress(bool, int, int, std::optional<int>) {}
CRegisterProgress::~CRegisterProgress() = default;
void CRegisterProgress::Step() {}
