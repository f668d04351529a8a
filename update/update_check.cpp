#include "update/update_check.h"

#include "platform/event.h"
#include "platform/text.h"
#include "update/check_date_file.h"
#include "update/http_client.h"
#include "update/update_reply.h"
#include "update/update_service.h"

namespace {
bool Stopped(const UpdateCheckSetup& setup) {
    return setup.stop != nullptr && setup.stop->IsSet();
}

std::wstring ProvisionalVersionText(const UpdateProduct& product) {
    return product.numberFormat != 0 ? LocalVersionText(product.currentVersion, true) : product.versionText;
}
}  // namespace

UpdateInfo ProvisionalAnswer(const UpdateProduct& product) {
    UpdateInfo answer;
    answer.status = UPDATE_CURRENT;
    answer.name = EqualsNoCase(product.model, L"ALL") ? L"AP" : product.type2;
    answer.currentVersionText = ProvisionalVersionText(product);
    return answer;
}

void RunUpdateCheck(const std::vector<UpdateProduct>& products, CHttpClient& client, const UpdateCheckSetup& setup,
                    IUpdateCheckReport& report) {
    report.CheckStarted();
    for (const UpdateProduct& product : products) {
        report.RowAdded(ProvisionalAnswer(product));
    }
    size_t unreachable = 0;
    bool offer = false;
    const std::wstring noLinkServer(kNoLinkServer.begin(), kNoLinkServer.end());
    for (size_t i = 0; i < products.size(); ++i) {
        const UpdateProduct& product = products[i];
        UpdateInfo answer = QueryUpdate(client, setup.serverUrl, MakeAppKey(product), product.currentVersion,
                                        product.numberFormat);
        if (Stopped(setup)) {
            return;
        }
        if (EqualsNoCase(answer.name, noLinkServer)) {
            ++unreachable;
            answer.name.clear();
        }
        if (answer.name.empty()) {
            answer.status = UPDATE_CURRENT;
            answer.serverVersionText.clear();
            answer.currentVersionText = ProvisionalVersionText(product);
        }
        answer.name = product.type2;
        offer = offer || (answer.status != UPDATE_CURRENT && answer.status != UPDATE_NO_ANSWER);
        if (!setup.dateFile.empty()) {
            WriteCheckDate(setup.dateFile, TodayDateText());
        }
        report.RowAnswered(answer, i);
    }
    report.CheckEnded(offer ? UPDATE_OFFERED : unreachable == products.size() ? UPDATE_UNREACHABLE : UPDATE_UP_TO_DATE);
}
