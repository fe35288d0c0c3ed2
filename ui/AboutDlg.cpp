/*
 * Builds the labels of a small dialog in the constructor and fills in their texts in OnInitDialog,
 * from the language strings and the version read from the program file.
 */
#include "ui/AboutDlg.h"

#include "platform/FileVersion.h"
#include "platform/Prompts.h"
#include "platform/TextConversion.h"
#include "resources/FrameTextIds.h"
#include "texts/LanguageString.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(const std::string &programFolder, QWidget *parent)
    : CNewDialog(DIALOG_ID, parent)
    , m_programFolder(programFolder)
    , m_webAddress(LoadLanguageString(text_id::MakerWebAddress))
{
    auto *layout = new QGridLayout(this);
    layout->addWidget(AddControl<QLabel>(PRODUCT_ID), 0, 0, 1, 2);
    layout->addWidget(AddControl<QLabel>(VERSION_ID), 1, 0, 1, 2);
    layout->addWidget(AddControl<QLabel>(NOTICE_ID), 2, 0, 1, 2);
    layout->addWidget(AddControl<QLabel>(UPDATES_ID), 3, 0);
    auto *link = AddControl<QLabel>(WEB_LINK_ID);
    // Lets the label open the address in the browser itself instead of only signalling the click.
    link->setOpenExternalLinks(true);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    layout->addWidget(link, 3, 1);
    layout->addWidget(AddControl<QLabel>(TRANSLATION_ID), 4, 0);
    layout->addWidget(AddControl<QLabel>(TRANSLATORS_ID), 4, 1);
    auto *buttons = new QDialogButtonBox(this);
    RegisterControl(IDOK, buttons->addButton(QDialogButtonBox::Ok));
    layout->addWidget(buttons, 5, 0, 1, 2);
}

void CAboutDlg::OnInitDialog()
{
    SetCaptionFromText(text_id::AboutTitle);
    const std::string versions = GetFileVersionText(m_programFolder + "/KelvoraLite.exe");
    SetDlgItemTextFromText(PRODUCT_ID, text_id::AboutProduct);
    // Only the text before the first bar is shown: "3.1|3.0" would give 3.1. Without a bar, find
    // returns npos and the whole text is kept.
    SetDlgItemText(VERSION_ID, LoadLanguageString(text_id::AboutVersion) + versions.substr(0, versions.find('|')));
    SetDlgItemTextFromText(NOTICE_ID, text_id::AboutNotice);
    SetDlgItemTextFromText(UPDATES_ID, text_id::AboutUpdates);
    // The address goes into markup twice, as the target and as the shown text, so characters such
    // as & have to be escaped first.
    const QString address = ToQString(m_webAddress).toHtmlEscaped();
    Control<QLabel>(WEB_LINK_ID)->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
    SetDlgItemTextFromText(TRANSLATION_ID, text_id::AboutTranslation);
    SetDlgItemTextFromText(TRANSLATORS_ID, text_id::AboutTranslators);
}
