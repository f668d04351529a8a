#pragma once
// The update check the settings window runs on its worker thread: one query per product, in order,
// reported row by row to the window.
#include <cstdint>
#include <string>
#include <vector>

#include "update/update_types.h"

class CEvent;
class CHttpClient;

// Overall statuses of a check (the window's status).
constexpr int UPDATE_CHECKING = 0;
constexpr int UPDATE_OFFERED = 1;
constexpr int UPDATE_UNREACHABLE = 2;  // no server could be reached, or nothing to check
constexpr int UPDATE_INSTALLING = 3;   // shown by SetUpdateStatus; no step of this program sets it yet
constexpr int UPDATE_UP_TO_DATE = 4;

// What the check tells its window, called on the worker thread in this order: started, one row
// added per product, one answer per row, ended. A stopped check ends without "ended".
class IUpdateCheckReport {
public:
    virtual ~IUpdateCheckReport() = default;
    virtual void CheckStarted() = 0;
    virtual void RowAdded(const UpdateInfo& provisional) = 0;
    virtual void RowAnswered(const UpdateInfo& answer, size_t row) = 0;
    // overallStatus: UPDATE_OFFERED, UPDATE_UNREACHABLE or UPDATE_UP_TO_DATE.
    virtual void CheckEnded(int overallStatus) = 0;
};

struct UpdateCheckSetup {
    std::wstring serverUrl;     // base URL ending in "/api/"
    std::wstring dateFile;      // rewritten with today's date after each answer; empty: none
    const CEvent* stop = nullptr;  // set: the check ends before its next step
};

// The row a product shows before its answer: status 7, its second type as name ("AP" for the
// application's "ALL" model), its current version text, no new version.
UpdateInfo ProvisionalAnswer(const UpdateProduct& product);

// Runs the check over the products with client (whose stop event should be setup.stop, so that a
// running query ends too). An answer naming "NO_LINK_SERVER" counts as an unreachable server and, like
// any answer without a name, shows as status 7 with no new version; every answer is named after the
// product's second type.
void RunUpdateCheck(const std::vector<UpdateProduct>& products, CHttpClient& client, const UpdateCheckSetup& setup,
                    IUpdateCheckReport& report);
