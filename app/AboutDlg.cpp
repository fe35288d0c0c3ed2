/*
 * Shows the About box: product, version, notice, web link and translators. The constructor only
 * lays out empty labels, each named by its control id, and OnInitDialog finds them again by that
 * name to fill in the texts. DoModal joins the two steps, filling first and then running the
 * dialog.
 */
#include "app/AboutDlg.h"

#include "app/FrameTextIds.h"
#include "app/LanguageString.h"
#include "platform/FileVersion.h"
#include "platform/TextConversion.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QString Text(int textId)
{
    // Goes through LoadLanguageString at each call, so a label gets the language in force when the
    // dialog is filled.
    return ToQString(LoadLanguageString(textId));
}

} // namespace

// The web address is read here and kept in m_webAddress, while the other texts wait for
// OnInitDialog.
CAboutDlg::CAboutDlg(const std::string &programFolder, QWidget *parent)
    : QDialog(parent)
    , m_programFolder(programFolder)
    , m_webAddress(LoadLanguageString(text_id::MakerWebAddress))
{
    setObjectName(QString::number(DIALOG_ID));
    auto *layout = new QGridLayout(this);
    layout->addWidget(AddLabel(PRODUCT_ID), 0, 0, 1, 2);
    layout->addWidget(AddLabel(VERSION_ID), 1, 0, 1, 2);
    layout->addWidget(AddLabel(NOTICE_ID), 2, 0, 1, 2);
    layout->addWidget(AddLabel(UPDATES_ID), 3, 0);
    QLabel *link = AddLabel(WEB_LINK_ID);
    // Without these two settings the address would be shown as a link but a click would not open
    // it.
    link->setOpenExternalLinks(true);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    layout->addWidget(link, 3, 1);
    layout->addWidget(AddLabel(TRANSLATION_ID), 4, 0);
    layout->addWidget(AddLabel(TRANSLATORS_ID), 4, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 5, 0, 1, 2);
}

QLabel *CAboutDlg::AddLabel(int controlId)
{
    auto *label = new QLabel(this);
    label->setObjectName(QString::number(controlId));
    return label;
}

int CAboutDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CAboutDlg::OnInitDialog()
{
    setWindowTitle(Text(text_id::AboutTitle));
    const std::string versions = GetFileVersionText(m_programFolder + "/KelvoraLite.exe");
    // Keeps what stands before the first '|': "1.2|1.3" gives "1.2". Without a '|', find returns
    // npos and substr keeps the whole text.
    const std::string fileVersion = versions.substr(0, versions.find('|'));
    const auto setText = [this](int controlId, const QString &text) {
        // The result of findChild is used unchecked, so an id passed here must have had its
        // AddLabel in the constructor.
        findChild<QLabel *>(QString::number(controlId))->setText(text);
    };
    setText(PRODUCT_ID, Text(text_id::AboutProduct));
    setText(VERSION_ID, Text(text_id::AboutVersion) + ToQString(fileVersion));
    setText(NOTICE_ID, Text(text_id::AboutNotice));
    setText(UPDATES_ID, Text(text_id::AboutUpdates));
    const QString address = ToQString(m_webAddress).toHtmlEscaped();
    // arg replaces both places of %1, so link target and visible text are the same escaped
    // address.
    setText(WEB_LINK_ID, QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
    setText(TRANSLATION_ID, Text(text_id::AboutTranslation));
    setText(TRANSLATORS_ID, Text(text_id::AboutTranslators));
}
