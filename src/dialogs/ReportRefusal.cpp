#include "dialogs/ReportRefusal.h"

#include <vector>

#include "platform/NetworkState.h"

std::string ReportRefusal(const platform::MailAccount& account, const TReportChecks& checks) {
    const std::vector<std::string> missing = platform::MissingMailOptions(account);
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
        return checks.Text("11", "104") + " " + names;
    }
    const auto connected = checks.NetworkConnected ? checks.NetworkConnected : platform::NetworkConnected;
    if (!connected(account.endpoint.host)) return checks.Text("11", "041");
    return {};
}
