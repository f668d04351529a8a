#pragma once
// A capture report's record is only read while the capture itself is sending it: the report messages
// are registered names that other processes can send too, and a pointer from a message that did not
// come from the capture must never be read. UI thread only.
#include "platform/message_target.h"

// Marks record as the report being sent for the scope's life; scopes nest.
class CCaptureReportScope {
public:
    explicit CCaptureReportScope(const void* record);
    ~CCaptureReportScope();
    CCaptureReportScope(const CCaptureReportScope&) = delete;
    CCaptureReportScope& operator=(const CCaptureReportScope&) = delete;

private:
    const void* m_previous;
};

// Whether lParam is the record the capture is sending at this moment.
bool IsCaptureReport(LPARAM lParam);
