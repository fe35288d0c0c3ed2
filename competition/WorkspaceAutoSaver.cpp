#include "competition/WorkspaceAutoSaver.h"

#include <iostream>
#include <utility>

CWorkspaceAutoSaver::CWorkspaceAutoSaver(SaveFunction save)
    : JobWorker(
          [save = std::move(save)](const WorkspaceSaveJob &job) {
              if (save(job) != 0)
                  std::cerr << "Automatic save to " << job.path << " failed\n";
          },
          Queueing::NewestReplacesWaiting)
{
}
