/*
 * Holds one process-wide opener in a function-local static, so it can be registered even during
 * static initialisation; Open calls it on demand.
 */
#include "platform/Progress.h"

#include <utility>

namespace {

CProgress::Opener &RegisteredOpener()
{
    static CProgress::Opener opener;
    return opener;
}

} // namespace

void CProgress::SetOpener(Opener opener)
{
    RegisteredOpener() = std::move(opener);
}

std::unique_ptr<CProgress> CProgress::Open(int captionTextId, bool overMainWindow)
{
    const Opener &opener = RegisteredOpener();
    return opener ? opener(captionTextId, overMainWindow) : nullptr;
}
