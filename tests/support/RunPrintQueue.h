#pragma once
// A queue of the test's own on the test run's print server
// (tests/support/RunPrintServer.h): made by the constructor, named
// "SuiteTest-<process>-<n>" (the run's check lets jobs to such queues pass),
// deleted by the destructor. It takes any document and prints nothing, and
// keeps what reached it: each job's name and attributes and its document.
// It can stop taking jobs and take them again, as `cupsreject` and
// `cupsaccept` do, and pause and resume, as `cupsdisable` and `cupsenable`
// do. Only where the suite is built with CUPS (SUITE_HAS_CUPS); skip the
// test when available() is false (the run has no print server).

#include "support/QueuePpd.h"
#include "support/RunPrintServer.h"

#include <cups/cups.h>
#include <cups/ipp.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class RunPrintQueue
{
public:
    struct Job
    {
        int id = 0;
        std::map<std::string, std::string> attributes; // "job-name", "media" ...
    };

    // The run has a print server (tools/test.sh started one).
    static bool available() { return !runPrintServer().empty(); }

    // A queue without a driver; or, given a paper ("A4", "A5" or "Letter"),
    // one whose driver description offers those three, that paper its
    // default, and takes PDF as it comes.
    explicit RunPrintQueue(const std::string& defaultPaper = {})
    {
        static std::atomic<int> made{0};
        name_ = "SuiteTest-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
        ipp_t* request = printerRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
                     "file:///dev/null");
        ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
        ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        // Its jobs wait, so that each stays as it came until the test has
        // read it (and the scheduler runs no driver for them).
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_NAME, "job-hold-until-default", nullptr,
                     "indefinite");
        if (defaultPaper.empty()) {
            send(request, "/admin/", "make the queue");
            return;
        }
        const std::string ppd = ppdFile(defaultPaper);
        ippDelete(cupsDoFileRequest(CUPS_HTTP_DEFAULT, request, "/admin/", ppd.c_str()));
        ::unlink(ppd.c_str());
        if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
            throw std::runtime_error(
                std::string("the run's print server did not make the queue: ") +
                cupsLastErrorString());
    }

    ~RunPrintQueue()
    {
        ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, printerRequest(IPP_OP_CUPS_DELETE_PRINTER),
                                "/admin/"));
    }

    RunPrintQueue(const RunPrintQueue&) = delete;
    RunPrintQueue& operator=(const RunPrintQueue&) = delete;

    const std::string& name() const { return name_; }

    // As cupsaccept and cupsreject do.
    void takeJobs(bool take)
    {
        send(printerRequest(take ? IPP_OP_CUPS_ACCEPT_JOBS : IPP_OP_CUPS_REJECT_JOBS), "/admin/",
             take ? "take jobs" : "refuse jobs");
    }

    // As cupsdisable and cupsenable do: a paused queue still takes jobs and
    // holds them until it is resumed.
    void pause(bool paused)
    {
        send(printerRequest(paused ? IPP_OP_PAUSE_PRINTER : IPP_OP_RESUME_PRINTER), "/admin/",
             paused ? "pause" : "resume");
    }

    // Every job the queue got, in order.
    std::vector<Job> jobs() const
    {
        ipp_t* request = printerRequest(IPP_OP_GET_JOBS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "all");
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        std::vector<Job> jobs;
        // Each job is a group of its own: a nameless separator ends it.
        std::optional<Job> job;
        for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr;;
             a = ippNextAttribute(response)) {
            if (a == nullptr || ippGetName(a) == nullptr) {
                if (job)
                    jobs.push_back(*std::exchange(job, std::nullopt));
                if (a == nullptr)
                    break;
                continue;
            }
            if (ippGetGroupTag(a) != IPP_TAG_JOB)
                continue;
            if (!job)
                job.emplace();
            const std::string name = ippGetName(a);
            if (name == "job-id")
                job->id = ippGetInteger(a, 0);
            char value[2048];
            ippAttributeString(a, value, sizeof value);
            job->attributes[name] = value;
        }
        ippDelete(response);
        return jobs;
    }

    // The document of a job, as the queue got it.
    std::string document(int jobId) const
    {
        ipp_t* request = printerRequest(IPP_OP_CUPS_GET_DOCUMENT);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "document-number", 1);
        http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                    1, 30000, nullptr);
        std::string bytes;
        if (http == nullptr) {
            ippDelete(request);
            return bytes;
        }
        if (cupsSendRequest(http, request, "/", ippLength(request)) == HTTP_STATUS_CONTINUE) {
            ipp_t* response = cupsGetResponse(http, "/");
            if (response != nullptr && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
                char buffer[8192];
                for (ssize_t n; (n = httpRead2(http, buffer, sizeof buffer)) > 0;)
                    bytes.append(buffer, static_cast<std::size_t>(n));
            }
            ippDelete(response);
        }
        ippDelete(request);
        httpClose(http);
        return bytes;
    }

private:
    ipp_t* printerRequest(ipp_op_t op) const
    {
        ipp_t* request = ippNewRequest(op);
        const std::string uri = "ipp://localhost/printers/" + name_;
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        return request;
    }

    // The driver description, in a temporary file the caller removes.
    static std::string ppdFile(const std::string& defaultPaper)
    {
        const std::string text = queuePpd(defaultPaper);
        std::error_code ec;
        std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
        if (ec)
            folder = "/tmp";
        std::string path = (folder / "suite-queue-XXXXXX.ppd").string();
        const int fd = ::mkstemps(path.data(), 4);
        const bool written =
            fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0)
            ::close(fd);
        if (!written)
            throw std::runtime_error("no driver description for the queue");
        return path;
    }

    static void send(ipp_t* request, const char* resource, const char* what)
    {
        ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, resource));
        if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
            throw std::runtime_error(std::string("the run's print server did not ") + what + ": " +
                                     cupsLastErrorString());
    }

    std::string name_;
};

} // namespace testsupport
