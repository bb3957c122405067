#pragma once
// The printers of a test's own, in place of the machine's: while the object
// lives, libcups (and so Qt's printer dialog and print engine) is pointed at
// a small IPP server on the loopback interface, run by libcups' own server
// calls, that lists one queue, kName, the default, whose PPD offers A4 (the
// queue's default), A5 and Letter, and keeps each document printed to it
// with its job's attributes; or, made with withQueue false, at a server that
// is not there: no printer at all. The machine's printers, CUPS running or
// not, play no part. Only where the suite is built with CUPS
// (SUITE_HAS_CUPS); make it on the test's main thread, before anything asks
// for a printer.

#include "support/QueuePpd.h"
#include "support/TempFolder.h"

#include <cups/cups.h>
#include <cups/ipp.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class FakeCupsServer
{
public:
    static constexpr const char* kName = "SuiteTestQueue";

    struct Job
    {
        // As the job was created ("media" ..., and its name as "job-name").
        std::map<std::string, std::string> attributes;
        std::string document; // the bytes sent to the queue
    };

    explicit FakeCupsServer(bool withQueue = true)
    {
        if (withQueue)
            listen();
        else
            server_ = root_.file("no-cupsd.sock");

        // No client.conf, lpoptions or PPD of the machine's: an empty server
        // root; no default printer from the environment.
        for (const char* name : {"CUPS_SERVER", "CUPS_SERVERROOT", "LPDEST", "PRINTER"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("CUPS_SERVER", server_.c_str(), 1);
        ::setenv("CUPS_SERVERROOT", root_.path().c_str(), 1);
        ::unsetenv("LPDEST");
        ::unsetenv("PRINTER");
        cupsSetServer(server_.c_str());
    }

    ~FakeCupsServer()
    {
        for (const auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        cupsSetServer(nullptr);
        if (listen_ < 0)
            return;
        (void)!::write(stop_[1], "x", 1);
        accepting_.join();
        {
            std::lock_guard lock(mutex_);
            for (int fd : open_)
                ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : connections_)
            t.join();
        ::close(listen_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }

    FakeCupsServer(const FakeCupsServer&) = delete;
    FakeCupsServer& operator=(const FakeCupsServer&) = delete;

    std::vector<Job> jobs() const
    {
        std::lock_guard lock(mutex_);
        return jobs_;
    }

private:
    void listen()
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 16) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
            ::pipe(stop_) != 0)
            throw std::runtime_error("the fake print queue cannot listen");
        server_ = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
        accepting_ = std::thread([this] { acceptLoop(); });
    }

    void acceptLoop()
    {
        for (;;) {
            pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
                return;
            http_t* http = httpAcceptConnection(listen_, 1);
            if (http == nullptr)
                continue;
            std::lock_guard lock(mutex_);
            open_.push_back(httpGetFd(http));
            connections_.emplace_back([this, http] {
                while (serve(http)) {
                }
                {
                    std::lock_guard lock(mutex_);
                    std::erase(open_, httpGetFd(http));
                }
                httpClose(http);
            });
        }
    }

    // One request on the connection; false when it is closed or broken.
    bool serve(http_t* http)
    {
        char resource[1024];
        http_state_t state;
        while ((state = httpReadRequest(http, resource, sizeof resource)) == HTTP_STATE_WAITING)
            ::usleep(1000);
        if (state != HTTP_STATE_GET && state != HTTP_STATE_POST)
            return false;
        http_status_t status;
        while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
        }
        if (status != HTTP_STATUS_OK)
            return false;
        if (state == HTTP_STATE_GET)
            return sendPpd(http, resource);
        if (httpGetExpect(http) == HTTP_STATUS_CONTINUE &&
            httpWriteResponse(http, HTTP_STATUS_CONTINUE) < 0)
            return false;
        ipp_t* request = ippNew();
        ipp_state_t read;
        while ((read = ippRead(http, request)) != IPP_STATE_DATA)
            if (read == IPP_STATE_ERROR) {
                ippDelete(request);
                return false;
            }
        ipp_t* response = answer(http, request);
        ippDelete(request);
        httpClearFields(http);
        httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        httpSetLength(http, ippLength(response));
        const bool sent = httpWriteResponse(http, HTTP_STATUS_OK) >= 0 &&
                          ippWrite(http, response) == IPP_STATE_DATA;
        ippDelete(response);
        return sent && httpFlushWrite(http) >= 0;
    }

    bool sendPpd(http_t* http, const std::string& resource)
    {
        const bool found = resource == std::string("/printers/") + kName + ".ppd";
        const std::string body = found ? queuePpd() : std::string();
        httpClearFields(http);
        if (found)
            httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/vnd.cups-ppd");
        httpSetLength(http, body.size());
        if (httpWriteResponse(http, found ? HTTP_STATUS_OK : HTTP_STATUS_NOT_FOUND) < 0)
            return false;
        return (body.empty() || httpWrite2(http, body.data(), body.size()) >= 0) &&
               httpFlushWrite(http) >= 0;
    }

    // Every request about printers gets the one queue; a job is taken whole.
    ipp_t* answer(http_t* http, ipp_t* request)
    {
        const ipp_op_t op = ippGetOperation(request);
        ipp_t* response = ippNewResponse(request);
        if (op == IPP_OP_CREATE_JOB || op == IPP_OP_PRINT_JOB || op == IPP_OP_SEND_DOCUMENT) {
            std::lock_guard lock(mutex_);
            if (op != IPP_OP_SEND_DOCUMENT || jobs_.empty()) {
                Job job;
                for (ipp_attribute_t* a = ippFirstAttribute(request); a;
                     a = ippNextAttribute(request))
                    if (ippGetName(a) && (ippGetGroupTag(a) == IPP_TAG_JOB ||
                                          std::string(ippGetName(a)) == "job-name")) {
                        char value[1024];
                        ippAttributeString(a, value, sizeof value);
                        job.attributes[ippGetName(a)] = value;
                    }
                jobs_.push_back(std::move(job));
            }
            if (op != IPP_OP_CREATE_JOB) {
                char buffer[8192];
                for (ssize_t n; (n = httpRead2(http, buffer, sizeof buffer)) > 0;)
                    jobs_.back().document.append(buffer, std::size_t(n));
            }
            const int id = int(jobs_.size());
            ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", id);
            ippAddString(response, IPP_TAG_JOB, IPP_TAG_URI, "job-uri", nullptr,
                         (uri() + "/" + std::to_string(id)).c_str());
            ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_PENDING);
            return response;
        }
        ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, kName);
        ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr,
                     uri().c_str());
        ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
                     "file:///dev/null");
        ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr,
                     "Suite test queue");
        ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-location", nullptr, "Test");
        ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-make-and-model", nullptr,
                     "Suite Test Queue");
        ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-type",
                      CUPS_PRINTER_LOCAL | CUPS_PRINTER_COPIES | CUPS_PRINTER_COLLATE |
                          CUPS_PRINTER_DEFAULT);
        ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "printer-state-reasons", nullptr,
                     "none");
        ippAddBoolean(response, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
        ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_MIMETYPE, "document-format-supported",
                     nullptr, "application/pdf");
        return response;
    }

    std::string uri() const { return "ipp://" + server_ + "/printers/" + kName; }

    TempFolder root_;
    std::string server_;
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    std::thread accepting_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<int> open_;
    std::vector<Job> jobs_;
};

} // namespace testsupport
