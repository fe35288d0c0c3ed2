#pragma once

#include <functional>

class CNewDialog;

// The visible dialog of the id, or null. For tests that answer a dialog the program opens itself.
CNewDialog *FindOpenDialog(int dialogId);

// Runs the action on the dialog of the id as soon as it is shown (checked from the event loop,
// also from inside the dialog's own modal loop), for at most timeoutMilliseconds.
void WhenDialogOpens(int dialogId, std::function<void(CNewDialog &dialog)> action, int timeoutMilliseconds = 5000);
