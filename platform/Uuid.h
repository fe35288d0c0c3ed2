#pragma once

#include <string>

// A new random UUID in its canonical text form: 36 characters, lower-case hex groups 8-4-4-4-12.
std::string NewUuidText();
