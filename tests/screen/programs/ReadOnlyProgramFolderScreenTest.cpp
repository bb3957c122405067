// Each program, a copy beside its data in a folder that takes no file (for
// root a read-only mount, whom folder permissions do not stop), started twice
// from that folder and ended with File > Exit. Every start tells its failed
// configuration writes, each message once, and Exit tells its own; each box
// stands over the main window that raised it. Everything is read from the X
// server: the windows, their titles, frames and order. (The boxes' texts are
// the window tests' to check: Qt's box offers no copy of its text here.)

#include "common/IniFile.h"

#include "support/ScreenText.h"
#include "support/XStacking.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/mount.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

QString run(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(5000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct XWindow
{
    WId id = 0;
    QString name;
    WId transientFor = 0;
    QRect outer;                   // with the window manager's frame
    std::optional<QMargins> frame; // none until the window manager tells it
    size_t level = 0;
};

std::optional<XWindow> windowOnX(WId id, qint64 pid, size_t level)
{
    const QString hex = "0x" + QString::number(id, 16);
    const QString props = run("xprop", {"-id", hex, "_NET_WM_PID", "_NET_WM_NAME",
                                        "WM_TRANSIENT_FOR", "_NET_FRAME_EXTENTS"});
    XWindow w;
    w.id = id;
    w.level = level;
    std::vector<int> extents;
    bool ours = false;
    for (const QString& line : props.split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('='), 1).trimmed();
        if (line.startsWith("_NET_WM_PID"))
            ours = value.toLongLong() == pid;
        else if (line.startsWith("_NET_WM_NAME") && value.size() >= 2)
            w.name = value.mid(1, value.size() - 2);
        else if (line.startsWith("WM_TRANSIENT_FOR"))
            w.transientFor = line.section(QLatin1Char('#'), 1).trimmed().toULongLong(nullptr, 16);
        else if (line.startsWith("_NET_FRAME_EXTENTS"))
            for (const QString& e : value.split(QLatin1Char(',')))
                extents.push_back(e.trimmed().toInt());
    }
    if (!ours)
        return std::nullopt;
    std::map<QString, int> values;
    for (const QString& line : run("xwininfo", {"-id", hex}).split(QLatin1Char('\n')))
        if (const qsizetype colon = line.indexOf(QLatin1Char(':')); colon > 0)
            values[line.left(colon).trimmed()] = line.mid(colon + 1).trimmed().toInt();
    if (extents.size() == 4)
        w.frame = QMargins(extents[0], extents[2], extents[1], extents[3]);
    else
        extents = {0, 0, 0, 0};
    w.outer = QRect(
        values["Absolute upper-left X"] - extents[0], values["Absolute upper-left Y"] - extents[2],
        values["Width"] + extents[0] + extents[1], values["Height"] + extents[2] + extents[3]);
    return w;
}

std::vector<XWindow> windowsOf(qint64 pid)
{
    std::vector<XWindow> windows;
    const std::vector<WId> ids = testsupport::screentext::stacking();
    for (size_t i = 0; i < ids.size(); ++i)
        if (auto w = windowOnX(ids[i], pid, i))
            windows.push_back(*w);
    return windows;
}

struct Told
{
    std::vector<std::string> texts;
    std::vector<std::string> faults; // boxes not over their main window or without the keyboard
};

using testsupport::screentext::waitFor;

// Answers `count` boxes of the program as they come (fewer if it ends), each
// by Enter at the X server once it stands over its main window with the
// keyboard, recording each box's text; a box that never gets there is told
// as a fault, and answered all the same.
Told answerBoxes(QProcess& program, const QString& mainTitle, const QString& boxTitle, size_t count)
{
    Told told;
    std::vector<WId> answered;
    while (told.texts.size() < count) {
        std::optional<XWindow> main;
        std::optional<XWindow> box;
        // The main window and the box `id` (0: a box not yet answered).
        const auto look = [&](WId id) {
            main.reset();
            box.reset();
            for (const XWindow& w : windowsOf(program.processId())) {
                if (w.name.startsWith(mainTitle))
                    main = w;
                else if (id != 0 ? w.id == id
                                 : w.name == boxTitle && std::find(answered.begin(), answered.end(),
                                                                   w.id) == answered.end())
                    box = w;
            }
        };
        waitFor([&] {
            look(0);
            return box || program.state() == QProcess::NotRunning;
        });
        if (!box)
            break;
        // What is wrong with the box as it stands: the window manager places
        // and raises it, and gives it the keyboard, in its own time.
        const auto fault = [&]() -> std::string {
            if (!box)
                return "is gone";
            if (!main)
                return "shows with no main window on the screen";
            if (box->transientFor != main->id)
                return "does not belong to the main window";
            if (!main->outer.contains(box->outer.center()))
                return "stands beside the main window";
            if (box->level < main->level)
                return "stands behind the main window";
            if (testsupport::screentext::focusOnX() != box->id)
                return "does not have the keyboard";
            return {};
        };
        const WId id = box->id;
        std::string wrong;
        waitFor([&] {
            look(id);
            wrong = fault();
            return wrong.empty();
        });
        const std::string text = boxTitle.toStdString();
        told.texts.push_back(text);
        if (!wrong.empty()) {
            told.faults.push_back("'" + text + "' " + wrong);
            run("xdotool", {"windowactivate", "--sync", QString::number(id)});
        }
        answered.push_back(id);
        run("xdotool", {"key", "Return"});
        const bool closed = waitFor([&] {
            const auto windows = windowsOf(program.processId());
            return std::none_of(windows.begin(), windows.end(),
                                [&](const XWindow& w) { return w.id == id; });
        });
        if (!closed)
            told.faults.push_back("'" + text + "' takes no Enter");
    }
    return told;
}

// A folder holding a copy of one program beside the shipped data, which the
// program cannot write: for root a read-only mount of the folder on itself.
class ReadOnlyProgramFolder
{
public:
    ReadOnlyProgramFolder(const std::string& folder, const std::string& program,
                          bool readOnly = true)
        : folder_(folder)
    {
        std::error_code ec;
        fs::remove_all(folder_, ec);
        fs::create_directories(folder_);
        for (const auto& entry : fs::directory_iterator(SUITE_PROGRAM_DIR)) {
            const std::string name = entry.path().filename().string();
            const bool otherProgram =
                (name == "Quelvor32" || name == "Dandrix32" || name == "Tembrak32") &&
                name != program;
            if (!entry.is_regular_file() || otherProgram || name == "Haldrix.ini")
                continue;
            // A link where the file system allows: the programs are large.
            fs::create_hard_link(entry.path(), fs::path(folder_) / name, ec);
            if (ec)
                fs::copy_file(entry.path(), fs::path(folder_) / name);
        }
        if (!readOnly) {
            ready_ = true;
            return;
        }
        if (::geteuid() == 0) {
            mounted_ = ::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0;
            if (!mounted_ || ::mount(nullptr, folder_.c_str(), nullptr,
                                     MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                return;
        } else {
            fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
        }
        // Only a folder that really refuses a new file will do.
        const std::string probe = folder_ + "/probe";
        std::ofstream(probe) << "x";
        ready_ = !fs::exists(probe);
        fs::remove(probe, ec);
    }
    ~ReadOnlyProgramFolder()
    {
        std::error_code ec;
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
        else
            fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
    }
    ReadOnlyProgramFolder(const ReadOnlyProgramFolder&) = delete;
    ReadOnlyProgramFolder& operator=(const ReadOnlyProgramFolder&) = delete;

    bool ready() const { return ready_; }
    const std::string& path() const { return folder_; }

private:
    std::string folder_;
    bool mounted_ = false;
    bool ready_ = false;
};

struct ProgramCase
{
    std::string program;
    QString mainTitle;
    QString boxTitle;
    size_t toldAtExit;
    QColor iconColor; // the square of the program's icon
};

class ReadOnlyProgramFolderScreen : public ::testing::TestWithParam<ProgramCase>
{
protected:
    void SetUp() override
    {
        if (!QGuiApplication::platformName().startsWith("xcb"))
            GTEST_SKIP() << "needs the X server of tools/xvfb-screen.sh";
        if (run("xdotool", {"version"}).isEmpty())
            GTEST_SKIP() << "xdotool is missing";
    }
};

// Starts the program's copy in its folder, as a user starts it from there.
bool startIn(QProcess& program, const std::string& folder, const std::string& name)
{
    program.setWorkingDirectory(QString::fromStdString(folder));
    program.setProgram(QString::fromStdString(folder + "/" + name));
    program.start();
    return program.waitForStarted(10000);
}

// The program's main window, where it shows.
std::optional<XWindow> mainWindowOf(const QProcess& program, const QString& title)
{
    for (const XWindow& w : windowsOf(program.processId()))
        if (w.name.startsWith(title) && w.transientFor == 0)
            return w;
    return std::nullopt;
}

// Whether the program has handled every event the X server held for its
// window when asked, as a user's first drag finds it: until the program has
// heard that its window is framed where it put it, a move is taken for the
// window manager's and undone. Asked as a window manager asks whether a
// program still answers (_NET_WM_PING, which Qt answers in its turn among the
// window's events), three times over: what one event's handling sets going
// runs on a later turn of the program's loop.
bool caughtUp(WId id)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> closing(c, &xcb_disconnect);
    if (xcb_connection_has_error(c) != 0)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto atom = [c](const char* name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_NONE);
    };
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t ping = atom("_NET_WM_PING");
    // The answer goes to the root window, for whoever listens there.
    const uint32_t listen = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &listen);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (uint32_t turn = 1; turn <= 3; ++turn) {
        const uint32_t mark = 0x51E7A000U + turn; // no window manager's time
        union {
            xcb_client_message_event_t event;
            char bytes[32];
        } asked{};
        asked.event.response_type = XCB_CLIENT_MESSAGE;
        asked.event.format = 32;
        asked.event.window = static_cast<xcb_window_t>(id);
        asked.event.type = protocols;
        asked.event.data.data32[0] = ping;
        asked.event.data.data32[1] = mark;
        asked.event.data.data32[2] = static_cast<xcb_window_t>(id);
        xcb_send_event(c, 0, static_cast<xcb_window_t>(id), XCB_EVENT_MASK_NO_EVENT, asked.bytes);
        xcb_flush(c);
        for (bool answered = false; !answered;) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
                xcb_poll_for_event(c), &std::free);
            if (!event) {
                if (xcb_connection_has_error(c) != 0 || std::chrono::steady_clock::now() > deadline)
                    return false;
                pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
                ::poll(&fd, 1, 100);
                continue;
            }
            if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
                continue;
            const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
            answered = answer->type == protocols && answer->data.data32[0] == ping &&
                       answer->data.data32[1] == mark;
        }
    }
    return true;
}

TEST_P(ReadOnlyProgramFolderScreen, EachStartTellsItsFailedWritesOverTheMainWindowAndExitItsOwn)
{
    const ProgramCase& c = GetParam();
    const ReadOnlyProgramFolder folder(std::string(SUITE_ARTEFACT_DIR) + "/programs_screen." +
                                           c.program + "." + std::to_string(::getpid()),
                                       c.program);
    if (!folder.ready())
        GTEST_SKIP() << "this machine gives the test no read-only folder";
    const std::string ini = folder.path() + "/Haldrix.ini";

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        QProcess program;
        ASSERT_TRUE(startIn(program, folder.path(), c.program));

        const Told atStart = answerBoxes(program, c.mainTitle, c.boxTitle, 2);
        // The section's and the recent list's, each once.
        EXPECT_EQ(atStart.texts, std::vector<std::string>(2, c.boxTitle.toStdString()));
        EXPECT_EQ(atStart.faults, std::vector<std::string>{});

        // File > Exit, as the user chooses it.
        bool mainFound = false;
        for (const XWindow& w : windowsOf(program.processId()))
            if (w.name.startsWith(c.mainTitle)) {
                mainFound = true;
                run("xdotool", {"windowactivate", "--sync", QString::number(w.id)});
            }
        ASSERT_TRUE(mainFound);
        run("xdotool", {"key", "alt+f", "x"});
        const Told atExit = answerBoxes(program, c.mainTitle, c.boxTitle, c.toldAtExit);
        EXPECT_EQ(atExit.texts, std::vector<std::string>(c.toldAtExit, c.boxTitle.toStdString()));
        EXPECT_EQ(atExit.faults, std::vector<std::string>{});
        // (waitForFinished is false for a program that has ended already.)
        if (program.state() != QProcess::NotRunning && !program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(5000);
            ADD_FAILURE() << "the program did not end with File > Exit";
        }
        EXPECT_FALSE(fs::exists(ini));
    }
}

// Help > About, as the user chooses it: the box shows the program's icon,
// its square's colour read from the X server's image of the box.
TEST_P(ReadOnlyProgramFolderScreen, TheAboutBoxShowsTheProgramsIcon)
{
    const ProgramCase& c = GetParam();
    const ReadOnlyProgramFolder folder(std::string(SUITE_ARTEFACT_DIR) + "/programs_about." +
                                           c.program + "." + std::to_string(::getpid()),
                                       c.program, false);
    QProcess program;
    ASSERT_TRUE(startIn(program, folder.path(), c.program));
    const auto end = [&] {
        program.kill();
        program.waitForFinished(5000);
    };
    std::optional<XWindow> main;
    waitFor([&] {
        main = mainWindowOf(program, c.mainTitle);
        return main.has_value();
    });
    if (!main) {
        end();
        FAIL() << "no main window";
    }
    std::vector<WId> before;
    for (const XWindow& w : windowsOf(program.processId()))
        before.push_back(w.id);
    run("xdotool", {"windowactivate", "--sync", QString::number(main->id)});
    run("xdotool", {"key", "alt+h", "a"});
    std::optional<XWindow> about;
    waitFor([&] {
        for (const XWindow& w : windowsOf(program.processId()))
            if (std::find(before.begin(), before.end(), w.id) == before.end())
                about = w;
        return about.has_value();
    });
    if (!about) {
        end();
        FAIL() << "no about box";
    }
    // Painted: its image no longer changes.
    QImage shown;
    int same = 0;
    waitFor([&] {
        QImage now = testsupport::screentext::grabScreen().copy(about->outer);
        same = now == shown ? same + 1 : 0;
        shown = std::move(now);
        return same >= 2;
    });
    const QImage box = shown;
    box.save(QString::fromStdString(std::string(SUITE_ARTEFACT_DIR) + "/programs_about." +
                                    c.program + ".png"));
    end();
    // The square's colour, as the icon is drawn: most of a 32-pixel square.
    int square = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const QColor p = box.pixelColor(x, y);
            square += std::abs(p.red() - c.iconColor.red()) < 12 &&
                      std::abs(p.green() - c.iconColor.green()) < 12 &&
                      std::abs(p.blue() - c.iconColor.blue()) < 12;
        }
    EXPECT_GT(square, 500) << "the box shows no icon of the program's colour";
}

// The main window moved by its user, once the program has handled its frame,
// to where `target` puts its frame (from the frame as it stands and the
// screen's free area), and the program ended with File > Exit: start after
// start the window comes back there, as the X server holds it (each start's
// first window is placed before the window manager has told the program any
// frame). Quelvor32's window at 60 % of the screen, which it sizes to its
// frame once told.
void expectTheMainWindowBackWhereLeft(const ProgramCase& c, const std::string& name,
                                      const std::function<QRect(QRect, QRect)>& target)
{
    const ReadOnlyProgramFolder folder(std::string(SUITE_ARTEFACT_DIR) + "/programs_" + name + "." +
                                           c.program + "." + std::to_string(::getpid()),
                                       c.program, false);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    std::optional<QPoint> left;
    for (int start = 0; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        QProcess program;
        ASSERT_TRUE(startIn(program, folder.path(), c.program));
        std::optional<XWindow> main;
        // Framed: the window manager has told its frame.
        waitFor([&] {
            main = mainWindowOf(program, c.mainTitle);
            return main && main->frame;
        });
        ASSERT_TRUE(main && main->frame);
        if (start == 0) {
            // A first start writes the configuration; the scale goes into it.
        } else if (!left) {
            // Moved once the program has heard of its frame, as a user who
            // sees it drawn.
            ASSERT_TRUE(caughtUp(main->id));
            main = mainWindowOf(program, c.mainTitle);
            ASSERT_TRUE(main && main->frame);
            const QRect to = target(main->outer, work);
            // xdotool asks a place for the window, which the window manager
            // takes as its client's or its frame's by the gravity the window
            // asks (X11's static, or north-west).
            const bool staticGravity = testsupport::screentext::asksStaticGravity(main->id);
            const QPoint at =
                to.topLeft() +
                (staticGravity ? QPoint(main->frame->left(), main->frame->top()) : QPoint());
            run("xdotool", {"windowmove", QString::number(main->id), QString::number(at.x()),
                            QString::number(at.y())});
            waitFor([&] {
                main = mainWindowOf(program, c.mainTitle);
                return main && main->outer == to;
            });
            ASSERT_TRUE(main.has_value());
            EXPECT_EQ(main->outer, to);
            left = main->outer.topLeft();
        } else {
            // Where the program puts it once its frame is told.
            waitFor([&] {
                main = mainWindowOf(program, c.mainTitle);
                return main && main->outer.topLeft() == *left;
            });
            ASSERT_TRUE(main.has_value());
            EXPECT_EQ(main->outer.topLeft(), *left);
        }
        run("xdotool", {"windowactivate", "--sync", QString::number(main->id)});
        run("xdotool", {"key", "alt+f", "x"});
        if (!program.waitForFinished(10000) && program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
            FAIL() << "the program did not end with File > Exit";
        }
        if (start == 0 && c.program == "Quelvor32") {
            common::IniFile ini(folder.path() + "/Haldrix.ini");
            ASSERT_TRUE(ini.write("Quelvor", std::string("WinScale"), std::string("60")));
        }
    }
}

// Dragged into the screen's far corner, its frame flush against the right and
// bottom edges.
TEST_P(ReadOnlyProgramFolderScreen, TheMainWindowLeftInTheFarCornerComesBackThere)
{
    expectTheMainWindowBackWhereLeft(GetParam(), "corner", [](QRect outer, QRect work) {
        return outer.translated(work.right() - outer.right(), work.bottom() - outer.bottom());
    });
}

// Moved over the screen's right edge, a fifth of its frame past it (Dandrix32
// at 1024 x 768: its frame from 500 to 1140): it stays there, not pulled in.
TEST_P(ReadOnlyProgramFolderScreen, TheMainWindowLeftOverTheRightEdgeComesBackThere)
{
    expectTheMainWindowBackWhereLeft(GetParam(), "edge", [](QRect outer, QRect work) {
        return outer.translated(work.right() + 1 + outer.width() / 5 - outer.x() - outer.width(),
                                0);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ReadOnlyProgramFolderScreen,
    ::testing::Values(
        // Exit: the scale, the main window's place, the analog set-up window's place.
        ProgramCase{"Quelvor32", "Quelvor - Fault Analysis Program", "Quelvor32", 3,
                    QColor(22, 64, 140)},
        // Exit: the main window's placement and the three keys kept at closing.
        ProgramCase{"Dandrix32", "DANDRIX - KRV720 Settings Editor", "Warning", 4,
                    QColor(20, 110, 60)},
        // Exit: the main window's placement.
        ProgramCase{"Tembrak32", "KRV720 Programmable Logic", "Warning", 1, QColor(140, 30, 40)}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.program; });

} // namespace
