#pragma once

#include "competition/ReadoutRecord.h"

#include <QDateTime>

#include <istream>
#include <string>
#include <vector>

class CWorkspaceHost;

// The ";"-separated readout export of the station maker's configuration program: each line after
// the header becomes a recorder batch line ("M") in the station's card-line layout.
class CStationCsvImport
{
public:
    explicit CStationCsvImport(CWorkspaceHost &host);

    // Reads the header and every readout line after it, advancing the progress per line.
    std::vector<std::string> ReadBatchLines(std::istream &stream, const QDateTime &now);

    static ReadoutRecord ParseReadout(const std::string &line);
    // The readout as a batch line; a finish without a finish code takes the last code of the
    // course whose other codes the card punched.
    static std::string FormatBatchLine(ReadoutRecord readout, const std::vector<std::string> &courseCodes,
                                       const QDateTime &now);

private:
    std::vector<std::string> CourseCodes() const;

    CWorkspaceHost &m_host;
};
