#pragma once

#include <string>

class QWidget;

// The text of a control (label, button, group box, line or text edit, combo box, window) as
// cp1252 text.
void SetControlText(QWidget *control, const std::string &text);
std::string GetControlText(const QWidget *control);
