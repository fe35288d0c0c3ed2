#pragma once

#include <memory>
#include <ostream>
#include <string>

class CBPreinputTree;
class CMainGrid;
class CPreEntryLinkHost;
class HostedControl;
class QObject;
class QWidget;

// What the pre-entered persons window needs of the main window.
class CPreEntryWindowHost
{
public:
    virtual ~CPreEntryWindowHost() = default;

    virtual CBPreinputTree &PreEnteredPersons() = 0;
    virtual CPreEntryLinkHost &LinkHost() = 0;
    // The course rows the window shows first; may be null.
    virtual const CMainGrid *CourseGrid() = 0;
    virtual std::string TakeFreeNumber() = 0;
    virtual std::string ProgramFolder() const = 0;
    // Receives the accepted competitors and the request to resume its reader.
    virtual QObject *FrameWindow() = 0;
    virtual QWidget *FrameWidget() = 0;
    // The tag-reader component as a hidden child of the parent; null when it cannot be made.
    virtual std::unique_ptr<HostedControl> CreateTagControl(QWidget *parent) = 0;
};
