/*
 * Returns why a problem report cannot be sent, or an empty string when it can. Missing mail
 * options are checked first; that text lists an example line for each one, the options file path
 * and its section. A network check follows.
 */
#include "dialogs/ReportRefusal.h"

#include <vector>

#include "platform/NetworkState.h"
#include "platform/OptionsFile.h"

std::string ReportRefusal(const platform::MailAccount& account, const TReportChecks& checks) {
    const std::vector<std::string> missing = platform::MissingMailOptions(account);
    if (!missing.empty()) {
        std::string text = checks.Text("11", "104");
        for (const std::string& name : missing) text += "\n" + platform::MailOptionExampleLine(name);
        return text + "\n" + checks.Text("11", "185") + "\n" + checks.OptionsFile + "\n[" +
               platform::OptionsFile::kSection + "]";
    }
    // A check supplied in checks takes precedence; otherwise the platform's own check is used.
    const auto connected = checks.NetworkConnected ? checks.NetworkConnected : platform::NetworkConnected;
    if (!connected(account.endpoint.host)) return checks.Text("11", "041");
    return {};
}
