#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QLineEdit;

// An address of four byte fields shown "a.b.c.d"; its text is empty while every field is blank.
class CIpAddressCtrl : public QWidget
{
public:
    explicit CIpAddressCtrl(QWidget *parent = nullptr);

    void SetAddress(std::uint8_t first, std::uint8_t second, std::uint8_t third, std::uint8_t fourth);
    void ClearAddress();
    bool IsBlank() const;
    // "a.b.c.d" with blank fields as 0; "" when every field is blank.
    std::string GetText() const;

private:
    std::array<QLineEdit *, 4> m_fields{};
};
