/*
 * Builds a problem report's file path and its mail. The file name joins the sanitised make and
 * model with a zero-padded timestamp inside the data folder. The mail carries the installer's
 * typed details as its body and attaches the recording under its bare file name.
 */
#include "model/ProblemReport.h"
#include "model/SettingNumbers.h"

#include <cstdio>

#include "model/ArchiveImage.h"

namespace model {
namespace {

// A typed text with every run of two or more dots replaced, so no part reads as the parent folder.
std::string NoParentSteps(std::string text) {
    // Each found run of dots is overwritten up to its last dot, so "a...b" becomes "a___b" and the
    // search resumes after the run; a single dot, as in "v1.6", stays.
    for (std::size_t at = 0; (at = text.find("..", at)) != std::string::npos;)
        for (; at < text.size() && text[at] == '.'; ++at) text[at] = '_';
    return text;
}

}  // namespace

std::string ReportFileName(const std::string& dataFolder, const std::string& make, const std::string& vehicleModel,
                           const platform::SystemTimeFields& now) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "_%04u%02u%02u_%02u%02u%02u", unsigned(now.year), unsigned(now.month),
                  unsigned(now.day), unsigned(now.hour), unsigned(now.minute), unsigned(now.second));
    const std::string name = FileNamePart(NoParentSteps(make), "Mark") + "_" +
                             FileNamePart(NoParentSteps(vehicleModel), "Model") + stamp + ".wScope";
    // The name is built first but dropped when there is no data folder.
    if (dataFolder.empty()) return {};
    // A folder already ending in '/' gets no second separator.
    return dataFolder.back() == '/' ? dataFolder + name : dataFolder + "/" + name;
}

std::string ReportBody(const ReportText& text) {
    return "Imię i nazwisko zgłaszającego: " + text.name + "\n\nTelefon: " + text.phone + "\n\nE-mail: " + text.email +
           "\n\nOpis zgłoszenia: \n\n" + text.description;
}

platform::MailMessage ComposeReport(const ReportText& text, const platform::MailAccount& account,
                                    const std::string& recordingFile) {
    platform::MailMessage m;
    m.fromName = model::kProductName;
    m.fromAddress = account.endpoint.user;
    m.toAddress = account.supportAddress;
    m.subject = text.name;
    m.body = ReportBody(text);
    m.attachmentPath = recordingFile;
    const std::size_t slash = recordingFile.find_last_of('/');
    // "/data/x.wScope" gives "x.wScope"; a path without '/' is used whole.
    m.attachmentName = slash == std::string::npos ? recordingFile : recordingFile.substr(slash + 1);
    return m;
}

}  // namespace model
