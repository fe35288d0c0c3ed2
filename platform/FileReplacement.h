#pragma once

#include <string>

// Replaces the file's contents at once: the text is written to a temporary file beside the target,
// flushed to the disk and renamed over the target, so that no reader ever sees a half-written file.
// The new file keeps the target's mode. A target the user may not write, or one without any write
// bit, is not replaced. False when any step failed; the target is then as it was and no temporary
// file is left.
bool ReplaceFileContents(const std::string &path, const std::string &text);
