// SMTP over libcurl.
#include "platform/SmtpClient.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Upload {
    const std::string* text;
    std::size_t offset = 0;
};

std::size_t ReadText(char* buffer, std::size_t size, std::size_t count, void* user) {
    Upload& u = *static_cast<Upload*>(user);
    const std::size_t n = std::min(size * count, u.text->size() - u.offset);
    std::memcpy(buffer, u.text->data() + u.offset, n);
    u.offset += n;
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// Keeps the server's last refusal (a 4xx or 5xx reply line). Only what the
// server sent is looked at: the commands sent carry the login.
int KeepServerReply(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
    if (type != CURLINFO_HEADER_IN || size == 0 || (data[0] != '4' && data[0] != '5')) return 0;
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    *static_cast<std::string*>(user) = line;
    return 0;
}

// The exchange's open sockets, so that its end can drop them without a word:
// curl would otherwise send QUIT as it closes and wait a whole time-out for a
// reply that a server which went silent never gives, and a cancel could not
// cut that wait short.
struct Sockets {
    std::vector<curl_socket_t> open;

    // After a failure or a cancel nothing more is sent or awaited; after the
    // server accepted the mail, QUIT still goes out but its reply is not awaited.
    void Drop(bool sent) const {
        for (const curl_socket_t s : open) ::shutdown(s, sent ? SHUT_RD : SHUT_RDWR);
    }
};

curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    const curl_socket_t s = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (s != CURL_SOCKET_BAD) static_cast<Sockets*>(user)->open.push_back(s);
    return s;
}

int CloseSocket(void* user, curl_socket_t s) {
    std::erase(static_cast<Sockets*>(user)->open, s);
    return ::close(s);
}

std::string Url(const SmtpEndpoint& e) {
    const bool ipv6 = e.host.find(':') != std::string::npos;
    return "smtp://" + (ipv6 ? "[" + e.host + "]" : e.host) + ":" + std::to_string(e.port);
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

MailOutcome SendMail(const SmtpEndpoint& endpoint, const std::string& envelopeFrom, const std::string& envelopeTo,
                     const std::string& text, const std::atomic<bool>& cancel) {
    InitCurlOnce();
    MailOutcome outcome;
    // Declared before the handle: the handle's end still closes sockets through it.
    Sockets sockets;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        outcome.reason = "The mail library could not start.";
        return outcome;
    }
    const std::string url = Url(endpoint);
    const std::string from = "<" + envelopeFrom + ">";
    std::unique_ptr<curl_slist, ListDeleter> recipients(curl_slist_append(nullptr, ("<" + envelopeTo + ">").c_str()));
    Upload upload{&text};
    char error[CURL_ERROR_SIZE] = {};
    std::string serverReply;
    const long timeout = endpoint.timeoutSeconds;

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(endpoint.plainAllowed ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    if (!endpoint.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, endpoint.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_USERNAME, endpoint.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, endpoint.password.c_str());
    curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadText);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(text.size()));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &sockets);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &sockets);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &cancel);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    // The debug callback sees the server's replies; nothing is printed.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, KeepServerReply);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &serverReply);

    const CURLcode result = curl_easy_perform(c);
    sockets.Drop(result == CURLE_OK);
    if (result == CURLE_OK) {
        outcome.sent = true;
        return outcome;
    }
    // The library's name for the failure is the same whatever stage it hit (a time-out
    // during the connection and one during the transfer read alike); the detail follows.
    outcome.reason = curl_easy_strerror(result);
    if (error[0] && outcome.reason != error) outcome.reason += std::string(": ") + error;
    if (!serverReply.empty() && outcome.reason.find(serverReply) == std::string::npos)
        outcome.reason += " (" + serverReply + ")";
    return outcome;
}

}  // namespace platform
