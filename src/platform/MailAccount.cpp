#include "platform/MailAccount.h"

#include <cctype>

#include "platform/MailMessage.h"
#include "platform/OptionsFile.h"

namespace platform {
namespace {

// The submission port (RFC 6409), the one mail clients use with STARTTLS.
constexpr int kSubmissionPort = 587;
// Long enough for a slow mobile link, short enough that a dead server is told soon.
constexpr int kDefaultTimeoutSeconds = 60;

// A host name or an IP address, and nothing that could change the URL it goes into.
bool IsHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != ':') return false;
    return true;
}

}  // namespace

std::string MailOptionExampleLine(const std::string& name) {
    for (const MailOptionExample& option : kMailOptionExamples)
        if (name == option.name) return option.line;
    return {};
}

MailAccount ReadMailAccount(const OptionsFile& options) {
    MailAccount a;
    SmtpEndpoint& e = a.endpoint;
    e.host = options.ReadText(kMailHostOption).value_or("");
    e.port = options.ReadInteger(kMailPortOption).value_or(kSubmissionPort);
    e.user = options.ReadText(kMailUserOption).value_or("");
    e.password = options.ReadText(kMailPasswordOption).value_or("");
    e.timeoutSeconds = options.ReadInteger(kMailTimeoutOption).value_or(kDefaultTimeoutSeconds);
    e.caFile = options.ReadText(kMailCaFileOption).value_or("");
    e.plainAllowed = options.ReadInteger(kMailPlainSmtpOption).value_or(0) != 0;
    a.supportAddress = options.ReadText(kMailSupportAddressOption).value_or("");
    return a;
}

std::vector<std::string> MissingMailOptions(const MailAccount& account) {
    const SmtpEndpoint& e = account.endpoint;
    std::vector<std::string> missing;
    if (!IsHost(e.host)) missing.push_back(kMailHostOption);
    if (e.port < 1 || e.port > 65535) missing.push_back(kMailPortOption);
    if (!IsMailAddress(e.user)) missing.push_back(kMailUserOption);
    if (e.password.empty()) missing.push_back(kMailPasswordOption);
    if (!IsMailAddress(account.supportAddress)) missing.push_back(kMailSupportAddressOption);
    if (e.timeoutSeconds < 1) missing.push_back(kMailTimeoutOption);
    return missing;
}

}  // namespace platform
