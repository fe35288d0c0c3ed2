#include "ui/register/PersonsDlg.h"

// The imports of button 1094 and the CSV export of button 1202.

void CPersonsDlg::OnImport() {}

void CPersonsDlg::OnExportCsv() {}
