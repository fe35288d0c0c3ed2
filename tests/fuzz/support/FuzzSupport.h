#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the fuzz targets share: the application object every target runs in (LLVMFuzzerInitialize
// is defined once, here), the input as text, and a file holding the input for readers that take a
// path.

std::string InputText(const std::uint8_t *data, std::size_t size);

// The path of a file in this process's own temporary folder, rewritten with the input on each call.
const std::string &WriteInputFile(const std::uint8_t *data, std::size_t size);
