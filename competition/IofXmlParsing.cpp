/*
 * Loads a result list into the workspace by parsing the same file twice with one handler.
 */
#include "competition/IofXmlParsing.h"

#include "competition/BPersonTree.h"
#include "competition/HandlerLoadGrid.h"
#include "competition/WorkspaceHost.h"

void CIofXmlParsing::LoadWorkspaceXml(const std::string &path, CWorkspaceHost &host)
{
    // The handler keeps a reference to this tree, so it must outlive both parses.
    CBPersonTree registerPersons;
    host.LoadRegisterPersons(registerPersons);
    CHandlerLoadGrid handler(host, registerPersons, SuccessFlag());
    handler.SetCountPass(1);
    ParseFile(path, handler);
    handler.SetCountPass(0);
    ParseFile(path, handler);
}
