#pragma once

#include <string>

class ReadoutRecord;

// A readout record or a formatted card line for the pre-entered persons window. The receiver calls
// ReleaseRecord before it drops the message: the message does not free its record itself.
class ReadoutMessage
{
public:
    ReadoutMessage(ReadoutRecord *record, std::string line);
    virtual ~ReadoutMessage() = default;

    void ReleaseRecord();
    ReadoutRecord *Record() const { return m_record; }
    const std::string &Line() const { return m_line; }

private:
    ReadoutRecord *m_record;
    std::string m_line;
};
