#pragma once

#include "competition/WorkspaceWriter.h"
#include "platform/JobWorker.h"

#include <functional>

// Runs automatic saves on a worker thread, one at a time: a job asked for while another is being
// written waits, and a newer job replaces a waiting one. A failed save is written to the error
// stream and handed, as every outcome, to the done function on the worker thread, as no dialog
// may be shown off the user-interface thread.
class CWorkspaceAutoSaver : public JobWorker<WorkspaceSaveJob>
{
public:
    using SaveFunction = std::function<int(const WorkspaceSaveJob &)>;
    using DoneFunction = std::function<void(const std::string &path, bool saved)>;

    explicit CWorkspaceAutoSaver(SaveFunction save = WriteWorkspace, DoneFunction done = {});
};
