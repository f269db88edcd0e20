#pragma once
// Why a problem report cannot go now, asked at the report button (before the
// recording is saved) and again at the send button: the mail account not
// set up (naming the options file and the options that are missing, each with
// an example line) or no network. Empty: it can go.
#include <functional>
#include <string>

#include "platform/MailAccount.h"

struct TReportChecks {
    // A language text by section and key.
    std::function<std::string(const char* section, const char* key)> Text;
    // The connectivity check; platform::NetworkConnected unless a test sets another.
    std::function<bool(const std::string& host)> NetworkConnected;
    // Where the account is set: the options file's path.
    std::string OptionsFile;
};

std::string ReportRefusal(const platform::MailAccount& account, const TReportChecks& checks);
