#pragma once

#include "kit/NewDialog.h"

#include <string>

// The About box: product, version, the maker's notice and web page, the translators.
class CAboutDlg : public CNewDialog
{
public:
    static constexpr int DIALOG_ID = 30013;
    static constexpr int WEB_LINK_ID = 1034;
    static constexpr int UPDATES_ID = 1000;
    static constexpr int PRODUCT_ID = 1001;
    static constexpr int VERSION_ID = 1026;
    static constexpr int NOTICE_ID = 1003;
    static constexpr int TRANSLATION_ID = 1002;
    static constexpr int TRANSLATORS_ID = 1004;

    // programFolder: where the program file whose version is shown lies.
    CAboutDlg(const std::string &programFolder, QWidget *parent = nullptr);

protected:
    void OnInitDialog() override;

private:
    std::string m_programFolder;
    std::string m_webAddress;
};
