/*
 * Wraps the save and done functions into the one job function that the JobWorker base runs; a save
 * result of 0 counts as success.
 */
#include "competition/WorkspaceAutoSaver.h"

#include <iostream>
#include <utility>

CWorkspaceAutoSaver::CWorkspaceAutoSaver(SaveFunction save, DoneFunction done)
    : JobWorker(
          [save = std::move(save), done = std::move(done)](const WorkspaceSaveJob &job) {
              const bool saved = save(job) == 0;
              if (!saved)
                  std::cerr << "Automatic save to " << job.path << " failed\n";
              // An empty std::function throws when called, and done is empty by default.
              if (done)
                  done(job.path, saved);
          },
          Queueing::NewestReplacesWaiting)
{
}
