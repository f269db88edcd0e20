#pragma once
// The mail account the problem report is sent through, as the workshop sets
// it in the options file. Nothing has a built-in value: until the host, the
// user, the password and the support address are set, there is no account,
// and the report names what is missing. The password is read for the SMTP
// login only; nothing here logs or shows it.
//
//     MailHost=sz:smtp.example.com        the SMTP server
//     MailPort=dword:587                  (587, the submission port, when not set)
//     MailUser=sz:reports@example.com     login name, also the sender address
//     MailPassword=sz:...
//     MailSupportAddress=sz:support@example.com
//     MailTimeout=dword:60                seconds (60 when not set)
//     MailCaFile=sz:/path/ca.pem          certificates to trust besides the system's
//     MailPlainSmtp=dword:1               accept a server without STARTTLS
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
