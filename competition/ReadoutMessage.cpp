/*
 * Hands a record pointer and a line to a receiver; ReleaseRecord nulls the pointer after deleting,
 * so calling it again does nothing.
 */
#include "competition/ReadoutMessage.h"

#include "competition/ReadoutRecord.h"

ReadoutMessage::ReadoutMessage(ReadoutRecord *record, std::string line)
    : m_record(record), m_line(std::move(line))
{
}

void ReadoutMessage::ReleaseRecord()
{
    delete m_record;
    m_record = nullptr;
}
