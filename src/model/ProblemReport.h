#pragma once
// The problem report's file name and mail: the recording's file in the data
// folder, and the mail to the support address with the installer's details
// as its text and the recording attached. Each report composes a mail of its
// own, so nothing of an earlier report is carried into the next.
#include <string>

#include "platform/MailAccount.h"
#include "platform/MailMessage.h"
#include "platform/Time.h"

namespace model {

// What the installer typed into the report window.
struct ReportText {
    std::string name;
    std::string phone;
    std::string email;
    std::string description;
};

// dataFolder + "/" + make + "_" + model + "_YYYYMMDD_HHMMSS.wScope", make and
// model as typed ("Mark" / "Model" when empty) but unable to leave the
// folder: separators, control characters and ".." replaced. Empty without a
// data folder: a report is never saved wherever the program happens to run.
std::string ReportFileName(const std::string& dataFolder, const std::string& make, const std::string& vehicleModel,
                           const platform::SystemTimeFields& now);

// The mail's text: name, telephone, e-mail and description under their
// captions, separated by empty lines.
std::string ReportBody(const ReportText& text);

// The report's mail from the account's sender to its support address, the
// installer's name as subject, the recording file attached.
platform::MailMessage ComposeReport(const ReportText& text, const platform::MailAccount& account,
                                    const std::string& recordingFile);

}  // namespace model
