#pragma once
// The mail account the problem report is sent through, as the workshop sets
// it in the options file. Nothing has a built-in value: until the host, the
// user, the password and the support address are set, there is no account,
// and the report names what is missing, with an example line of each
// (kMailOptionExamples; the README has the same table). The password is read
// for the SMTP login only; nothing here logs or shows it.
#include <string>
#include <vector>

#include "platform/SmtpClient.h"

namespace platform {

class OptionsFile;

inline constexpr const char* kMailHostOption = "MailHost";
inline constexpr const char* kMailPortOption = "MailPort";
inline constexpr const char* kMailUserOption = "MailUser";
inline constexpr const char* kMailPasswordOption = "MailPassword";
inline constexpr const char* kMailSupportAddressOption = "MailSupportAddress";
inline constexpr const char* kMailTimeoutOption = "MailTimeout";
inline constexpr const char* kMailCaFileOption = "MailCaFile";
inline constexpr const char* kMailPlainSmtpOption = "MailPlainSmtp";

// An option of the account as a line of the options file shows it.
struct MailOptionExample {
    const char* name;
    const char* line;
};
inline constexpr MailOptionExample kMailOptionExamples[] = {
    {kMailHostOption, "MailHost=sz:smtp.example.com"},
    {kMailPortOption, "MailPort=dword:587"},  // 587 when not set
    {kMailUserOption, "MailUser=sz:reports@example.com"},  // login name, also the sender address
    {kMailPasswordOption, "MailPassword=sz:your-password"},
    {kMailSupportAddressOption, "MailSupportAddress=sz:support@example.com"},
    {kMailCaFileOption, "MailCaFile=sz:/etc/ssl/certs/workshop-ca.pem"},  // trusted besides the system's
    {kMailTimeoutOption, "MailTimeout=dword:60"},  // seconds; 60 when not set
    {kMailPlainSmtpOption, "MailPlainSmtp=dword:0"},  // 1: a server without STARTTLS is accepted
};

// The example line of an option of the account; empty for another name.
std::string MailOptionExampleLine(const std::string& name);

struct MailAccount {
    SmtpEndpoint endpoint;       // the user name is the sender address too
    std::string supportAddress;  // receives the reports
};

// Reads the account; writes nothing (no default is stored, least of all a secret).
MailAccount ReadMailAccount(const OptionsFile& options);

// The names of the options that are missing or unusable (a host or address
// that could not be sent to, a port outside 1..65535); empty when the
// account can be used.
std::vector<std::string> MissingMailOptions(const MailAccount& account);

}  // namespace platform
