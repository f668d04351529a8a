#include "input/capture_report.h"

namespace {
const void* g_inFlight = nullptr;
}  // namespace

CCaptureReportScope::CCaptureReportScope(const void* record) : m_previous(g_inFlight) {
    g_inFlight = record;
}

CCaptureReportScope::~CCaptureReportScope() {
    g_inFlight = m_previous;
}

bool IsCaptureReport(LPARAM lParam) {
    return lParam != 0 && reinterpret_cast<const void*>(lParam) == g_inFlight;
}
