/*
 * Builds an IPv4 address entry from four line edits with dots between them, each limited to three
 * characters and validated for 0 to 255. The fields are the only store: setting, clearing and
 * reading go straight to them, from left to right.
 */
#include "kit/IpAddressCtrl.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

CIpAddressCtrl::CIpAddressCtrl(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (i > 0)
            layout->addWidget(new QLabel(QStringLiteral("."), this));
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setValidator(new QIntValidator(0, 255, m_fields[i]));
        m_fields[i]->setMaxLength(3);
        m_fields[i]->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_fields[i]);
    }
}

void CIpAddressCtrl::SetAddress(std::uint8_t first, std::uint8_t second, std::uint8_t third,
                                std::uint8_t fourth)
{
    const std::array<std::uint8_t, 4> bytes{first, second, third, fourth};
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(QString::number(bytes[i]));
}

void CIpAddressCtrl::ClearAddress()
{
    for (QLineEdit *field : m_fields)
        field->clear();
}

bool CIpAddressCtrl::IsBlank() const
{
    for (const QLineEdit *field : m_fields)
        if (!field->text().isEmpty())
            return false;
    return true;
}

std::string CIpAddressCtrl::GetText() const
{
    // A wholly blank control yields an empty text, which keeps it apart from an address of four
    // zeros.
    if (IsBlank())
        return "";
    std::string text;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (i > 0)
            text += ".";
        // Going through a number turns an empty field into 0 once another field is filled, and
        // drops leading zeros, so 010 becomes 10.
        text += std::to_string(m_fields[i]->text().toInt());
    }
    return text;
}
