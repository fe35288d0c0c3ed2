/*
 * Brackets a scope: construction begins the current Prompts' wait cursor, destruction ends it.
 */
#include "platform/WaitCursor.h"

#include "platform/Prompts.h"

WaitCursor::WaitCursor()
{
    Prompts::Current().BeginWaitCursor();
}

WaitCursor::~WaitCursor()
{
    Prompts::Current().EndWaitCursor();
}
