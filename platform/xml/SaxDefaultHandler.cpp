/*
 * Empty bodies make each event optional for a derived handler; an error it does not override
 * passes silently here.
 */
#include "platform/xml/SaxDefaultHandler.h"

void CSaxDefaultHandler::startElement(const std::string &, const CSaxAttributes &) {}

void CSaxDefaultHandler::endElement(const std::string &) {}

void CSaxDefaultHandler::characters(const std::string &) {}

void CSaxDefaultHandler::error(const std::string &) {}

void CSaxDefaultHandler::fatalError(const std::string &) {}
