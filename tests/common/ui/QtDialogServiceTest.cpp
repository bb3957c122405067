/*
 * Runs the dialog service against real Qt dialogs and compares what they show and give back with
 * what the caller asked for. A dialog call blocks in its own event loop, so a test first queues a
 * step that finds the open dialog, reads or operates it and closes it, and then makes the call;
 * the step writes to locals that the test checks afterwards. A step that opens a further box
 * queues that box's step first. File tests work in a temporary folder, printer tests on a fake
 * print server. The last test needs no dialog and reads a printer choice back from a QPrinter.
 */
#include "common/ui/QtDialogService.h"

#include "common/TextCodec.h"
#include "common/ui/PrinterChoiceQt.h"
#include "common/ui/PrinterSurface.h"
#include "common/ui/ProgramPrinter.h"

#include "support/Artefacts.h"
#include "support/PdfPrintableArea.h"
#ifdef SUITE_HAS_CUPS
#include "support/FakeCupsServer.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using common::Answer;
using common::Buttons;
using common::FileDialogRequest;
using common::Icon;
using common::ui::QtDialogService;

// Drives modal dialogs from inside their exec() loops. Every step is a
// zero-delay timer tied to guard_, so steps left over when a test ends die
// with it. A watchdog closes every dialog should a test ever wait for a
// dialog that its steps do not close, so no test can hang.
class QtDialogServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The ten seconds run from here and cover the whole test, not each dialog, so a test that
        // opens many dialogs in a loop shares them. The timer is served by the event loop of the
        // dialog that blocks, which is why it can still fire while the test itself waits.
        QTimer::singleShot(10000, &guard_, [] {
            ADD_FAILURE() << "a dialog was left open";
            closeAllDialogs();
        });
    }

    static void closeAllDialogs()
    {
        // The list of top-level widgets also holds hidden ones and windows that are no dialogs,
        // hence both checks. Rejecting ends a dialog's exec() as a cancel would, so the blocked
        // service call returns and the test can go on to fail.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
    }

    // Runs act on the top modal dialog once it is a T, retrying a bounded
    // number of times (every intervalMs) and giving up quietly after that.
    template <class T>
    void whenUp(std::function<void(T*)> act, int tries = 100, int intervalMs = 0)
    {
        // act runs at most once, since a new timer is queued only when the dialog was not found.
        // The active modal widget is the innermost one, so a step for a QMessageBox queued while a
        // file dialog is up keeps missing until a message box opens over it. With an interval of 0
        // the tries count passes of the event loop, not time. What act captures by reference must
        // live until the dialog call returns.
        QTimer::singleShot(intervalMs, &guard_, [this, act, tries, intervalMs] {
            if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible())
                act(d);
            else if (tries > 0)
                whenUp<T>(act, tries - 1, intervalMs);
        });
    }

    // Waits (bounded) until the file dialog lists exactly `expected` in its
    // folder, then runs act with what it lists. The listing fills in from a
    // thread and is filtered again after a short delay, hence the polling.
    void whenListed(QFileDialog* dialog, const std::set<QString>& expected,
                    std::function<void(const std::set<QString>&)> act, int tries = 500)
    {
        // The model is the dialog's own, so its rows are what is left after the name filter, not
        // simply what is in the folder.
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex root = model->index(dialog->directory().absolutePath());
        std::set<QString> names;
        for (int i = 0; i < model->rowCount(root); ++i)
            names.insert(model->index(i, 0, root).data().toString());
        // When the tries run out act still gets the names found, so the dialog is closed by the
        // test's own step and the comparison fails with the actual listing. 500 tries 10 ms apart
        // are about five seconds, which leaves room before the watchdog's ten.
        if (names == expected || tries == 0) {
            act(names);
            return;
        }
        // Capturing by value copies the expected set, although the parameter is a reference:
        // callers pass a braced temporary that is gone by the time the timer fires.
        QTimer::singleShot(10, &guard_,
                           [=, this] { whenListed(dialog, expected, act, tries - 1); });
    }

    // QFileDialog makes accept protected, so it is called by name as a slot. In the same thread
    // the call is direct: it comes back only after the dialog has judged the name and any box
    // raised over it has been closed. Tests rely on this when they look right afterwards whether
    // the dialog is still open.
    static void invokeAccept(QDialog* d) { QMetaObject::invokeMethod(d, "accept"); }

    // Types name into the file dialog and presses OK. QFileDialog leaves the
    // name box alone while it has the focus, as it has once the dialog is up.
    static void choose(QFileDialog* d, const QString& name)
    {
        if (QWidget* focused = d->focusWidget())
            focused->clearFocus();
        d->selectFile(name);
        invokeAccept(d);
    }

    // Buttons of a message box as laid out, left to right.
    static std::vector<QAbstractButton*> buttonsLeftToRight(QMessageBox* box)
    {
        auto buttons = box->buttons().toVector();
        std::vector<QAbstractButton*> v(buttons.begin(), buttons.end());
        // The box's own list need not follow the layout, which depends on the platform's style.
        // The buttons may sit in a nested widget, so their positions are mapped to the box before
        // they are compared; this has a meaning only once the box is shown and laid out.
        std::sort(v.begin(), v.end(), [box](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        return v;
    }

    // Drops the mark of the shortcut key, so that \"&Yes\" compares equal to \"Yes\". text()
    // returns a copy, and the button keeps its label.
    static QString plainText(const QAbstractButton* b) { return b->text().remove('&'); }

    // Opening for writing creates an empty file, or empties one that exists; the temporary QFile
    // closes it at the end of the statement.
    static void touch(const QString& path) { QFile(path).open(QIODevice::WriteOnly); }

    QObject guard_;
    // The name given here is the title of a box whose request has none, which the message and
    // input box tests check.
    QtDialogService service_{"Quelvor32"};
};

// The texts are the labels the buttons are expected to carry once their shortcut marks are
// removed. The switch has no default, so a compiler that checks enum switches can point out an
// Answer added later; the empty text after it matches no button.
const char* textOf(Answer a)
{
    switch (a) {
    case Answer::Ok:
        return "OK";
    case Answer::Cancel:
        return "Cancel";
    case Answer::Abort:
        return "Abort";
    case Answer::Retry:
        return "Retry";
    case Answer::Ignore:
        return "Ignore";
    case Answer::Yes:
        return "Yes";
    case Answer::No:
        return "No";
    }
    return "";
}

// The expected answers of the closing test are matched to this array by index, so a set added or
// moved here needs the same change there.
const Buttons kAllSets[] = {Buttons::Ok,          Buttons::OkCancel, Buttons::AbortRetryIgnore,
                            Buttons::YesNoCancel, Buttons::YesNo,    Buttons::RetryCancel};

TEST_F(QtDialogServiceTest, MessageBoxOffersItsButtonsInOrderAndGivesTheOneClicked)
{
    for (Buttons set : kAllSets) {
        const auto answers = common::buttonsOf(set);
        // k counts both the answers of the set and the buttons from left to right. Clicking the
        // k-th button and expecting the k-th answer therefore checks the layout and the mapping
        // together, with one box for each button.
        for (size_t k = 0; k < answers.size(); ++k) {
            std::vector<QString> shown;
            whenUp<QMessageBox>([&](QMessageBox* box) {
                const auto buttons = buttonsLeftToRight(box);
                for (auto* b : buttons)
                    shown.push_back(plainText(b));
                // A box with fewer buttons than answers is rejected rather than left open, so the
                // test fails on its comparisons and not by waiting for the watchdog.
                if (k < buttons.size())
                    buttons[k]->click();
                else
                    box->reject();
            });
            EXPECT_EQ(service_.message("Go on?", set, Icon::Question), answers[k]);
            std::vector<QString> expected;
            for (Answer a : answers)
                expected.push_back(textOf(a));
            EXPECT_EQ(shown, expected);
        }
    }
}

TEST_F(QtDialogServiceTest, ClosingTheBoxGivesCancelElseNoElseTheLastButton)
{
    // One answer for each entry of kAllSets, in its order. Sets with Cancel give Cancel, YesNo has
    // none and gives No, and AbortRetryIgnore has neither and gives its last button, Ignore. The
    // single OK is its own last button.
    const Answer expected[] = {Answer::Ok,     Answer::Cancel, Answer::Ignore,
                               Answer::Cancel, Answer::No,     Answer::Cancel};
    for (bool byEscape : {true, false}) {
        for (size_t i = 0; i < std::size(kAllSets); ++i) {
            SCOPED_TRACE(::testing::Message() << "set " << i << (byEscape ? " Escape" : " close"));
            whenUp<QMessageBox>([byEscape](QMessageBox* box) {
                // Qt handles the two ways out separately, one as a key event and the other as a
                // close event, so each set is tried with both.
                if (byEscape) {
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(box, &esc);
                } else {
                    box->close();
                }
            });
            EXPECT_EQ(service_.message("Text", kAllSets[i], Icon::None), expected[i]);
        }
    }
}

TEST_F(QtDialogServiceTest, ReturnPressesTheDefaultButton)
{
    struct Case
    {
        int defaultButton;
        Answer expected;
    };
    // The default button is counted from 0 in the order Yes, No, Cancel: 0 gives Yes and 2 gives
    // Cancel. 7 lies past the three buttons and falls back to the first, Yes.
    for (Case c : {Case{0, Answer::Yes}, Case{2, Answer::Cancel}, Case{7, Answer::Yes}}) {
        QString defaultText;
        whenUp<QMessageBox>([&](QMessageBox* box) {
            // A box without a default button leaves the text empty, which fails the comparison
            // below instead of reading through a null pointer.
            defaultText = box->defaultButton() ? plainText(box->defaultButton()) : QString();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
        });
        common::MessageRequest r;
        r.text = "Save changes?";
        r.buttons = Buttons::YesNoCancel;
        r.defaultButton = c.defaultButton;
        EXPECT_EQ(service_.message(r), c.expected);
        EXPECT_EQ(defaultText, textOf(c.expected));
    }
}

TEST_F(QtDialogServiceTest, MessageBoxShowsTitleIconAndPlainTextWithLineBreaks)
{
    struct Case
    {
        Icon icon;
        QMessageBox::Icon qtIcon;
        std::string title;
        QString shownTitle;
    };
    // The first case has no title and expects the service's own name. The last one holds UTF-8
    // outside ASCII and must arrive as the same characters, not byte by byte.
    const Case cases[] = {
        {Icon::None, QMessageBox::NoIcon, "", "Quelvor32"},
        {Icon::Critical, QMessageBox::Critical, "File Error", "File Error"},
        {Icon::Question, QMessageBox::Question, "Q", "Q"},
        {Icon::Exclamation, QMessageBox::Warning, "File Type Error", "File Type Error"},
        {Icon::Information, QMessageBox::Information, "\xCE\xA9 caf\xC3\xA9",
         QString::fromUtf8("\xCE\xA9 caf\xC3\xA9")},
    };
    QWidget parent;
    service_.setParentWidget(&parent);
    for (const Case& c : cases) {
        QMessageBox::Icon icon{};
        QString title, text;
        QWidget* shownParent = nullptr;
        whenUp<QMessageBox>([&](QMessageBox* box) {
            icon = box->icon();
            title = box->windowTitle();
            text = box->text();
            shownParent = box->parentWidget();
            box->close();
        });
        // The tags must stay in the text as they are, and the CR LF pair must become a single line
        // feed.
        service_.message("Both Files Must Be <b>alike</b>!!\r\nSwitching back", Buttons::Ok, c.icon,
                         c.title);
        EXPECT_EQ(icon, c.qtIcon);
        EXPECT_EQ(title, c.shownTitle);
        EXPECT_EQ(text, "Both Files Must Be <b>alike</b>!!\nSwitching back");
        // The parent is never shown and so cannot be the active window; the box has it as parent
        // because it was set on the service.
        EXPECT_EQ(shownParent, &parent);
    }
}

// A message belongs to the window that raised it, the active one, so that
// closing it gives the activation back there, not to the main window.
TEST_F(QtDialogServiceTest, AMessageBelongsToTheActiveWindow)
{
    QWidget main;
    QWidget other;
    service_.setParentWidget(&main);
    main.show();
    other.show();
    // Activation is granted by the window system some time after it is asked for. The loop
    // therefore asks again and handles events for up to 10 ms, at most 20 times; if the window
    // still is not active, the assertion below ends the test, since the rest would prove nothing.
    for (int i = 0; i < 20 && QApplication::activeWindow() != &other; ++i) {
        other.activateWindow();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(QApplication::activeWindow(), &other);
    QWidget* shownParent = nullptr;
    whenUp<QMessageBox>([&](QMessageBox* box) {
        shownParent = box->parentWidget();
        box->close();
    });
    service_.message("Frequency out of range", Buttons::Ok, Icon::Exclamation);
    EXPECT_EQ(shownParent, &other);
}

// A window shown and set to work at once claims what it raises, while the
// window it was opened from still has the activation; the claim ends with
// its scope, and a hidden window claims nothing.
TEST_F(QtDialogServiceTest, AMessageBelongsToTheWindowThatClaimsIt)
{
    QWidget main;
    QWidget opened;
    QWidget hidden;
    service_.setParentWidget(&main);
    opened.show();
    main.show();
    for (int i = 0; i < 20 && QApplication::activeWindow() != &main; ++i) {
        main.activateWindow();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(QApplication::activeWindow(), &main);
    QWidget* shownParent = nullptr;
    // Raises one message and gives the parent its box had, so that the same question can be put at
    // each depth of the claims below.
    const auto shown = [&] {
        whenUp<QMessageBox>([&](QMessageBox* box) {
            shownParent = box->parentWidget();
            box->close();
        });
        service_.message("Fault calculation stopped", Buttons::Ok, Icon::Exclamation);
        return shownParent;
    };
    {
        const common::ui::DialogsOver over(opened);
        EXPECT_EQ(shown(), &opened);
        {
            // The inner claim is by a window that is never shown. While it stands, the box goes to
            // the active window, main, and not to the outer claimant; once the inner scope ends,
            // the outer claim holds again.
            const common::ui::DialogsOver inner(hidden);
            EXPECT_EQ(shown(), &main);
        }
        EXPECT_EQ(shown(), &opened);
    }
    EXPECT_EQ(shown(), &main);
}

TEST_F(QtDialogServiceTest, InputBoxGivesTheTextOrNothingWhenCancelled)
{
    QString label, title, initial;
    whenUp<QInputDialog>([&](QInputDialog* d) {
        label = d->labelText();
        title = d->windowTitle();
        initial = d->textValue();
        d->setTextValue(QString::fromUtf8("Feeder \xCE\xA9"));
        d->accept();
    });
    // The request sets no title, so the service's name is expected. As in a message, CR LF in the
    // prompt becomes a line feed, and the text goes in and comes out as UTF-8.
    common::InputRequest r;
    r.prompt = "Enter the note:\r\nat most 40 characters";
    r.defaultText = "caf\xC3\xA9";
    EXPECT_EQ(service_.input(r), std::optional<std::string>("Feeder \xCE\xA9"));
    EXPECT_EQ(label, "Enter the note:\nat most 40 characters");
    EXPECT_EQ(title, "Quelvor32");
    EXPECT_EQ(initial, QString::fromUtf8("caf\xC3\xA9"));

    // The same request again, now cancelled: the default text in the box must not come back as an
    // answer, nor an empty string.
    whenUp<QInputDialog>([](QInputDialog* d) { d->reject(); });
    EXPECT_EQ(service_.input(r), std::nullopt);
}

// A folder some 180 letters long, as a home folder may be.
std::string longFolder()
{
    // The parts are joined by underscores and hold no blank, so a label that breaks lines only at
    // blanks could not fold the path and would grow as wide as all of it. The folder is only named
    // and never created.
    std::string path = "/home/engineer";
    for (const char* part : {"/First_level_folder_of_the_substation_records_kept_for_the_line",
                             "/Second_level_folder_of_the_relay_settings_and_fault_records",
                             "/Third_level_folder_for_the_new_records_of_this_line"})
        path += part;
    return path;
}

// The input box and a message box naming that folder: each lies within the
// screen it opens on, frame included, and its text keeps every letter.
TEST_F(QtDialogServiceTest, ABoxNamingALongFolderFitsTheScreen)
{
    const std::string folder = longFolder();
    ASSERT_GE(folder.size(), 180u);
    const std::string prompt = "Enter the folder name to create in " + folder + ".";
    const std::string message = "The folder '" + folder + "' could not be created.";

    struct Seen
    {
        QRect frame, screen;
        QString text;
    };
    const auto look = [](QDialog* d, const QString& text) {
        // The measures are taken while the box is still up, before it is rejected. The available
        // geometry leaves out what the desktop keeps for its panels, so a box that reaches under
        // one counts as not fitting.
        Seen seen{d->frameGeometry(), d->screen()->availableGeometry(), text};
        seen.text.remove(QChar(0x200B)); // the breaks allowed in long words
        d->reject();
        return seen;
    };

    Seen input, box;
    whenUp<QInputDialog>([&](QInputDialog* d) { input = look(d, d->labelText()); });
    common::InputRequest request;
    request.prompt = prompt;
    request.title = "Enter Folder Name";
    EXPECT_EQ(service_.input(request), std::nullopt);

    whenUp<QMessageBox>([&](QMessageBox* d) { box = look(d, d->text()); });
    service_.message(message, Buttons::Ok, Icon::Exclamation, "Abort");

    for (const auto& [what, seen, text] :
         {std::tuple{"input box", input, prompt}, std::tuple{"message box", box, message}}) {
        // A Seen that no step filled in has an empty screen rectangle. This tells a box that never
        // came up from one that is too large.
        ASSERT_FALSE(seen.screen.isEmpty()) << what;
        EXPECT_TRUE(seen.screen.contains(seen.frame))
            << what << " at " << seen.frame.x() << "," << seen.frame.y() << " "
            << seen.frame.width() << "x" << seen.frame.height() << " on a screen of "
            << seen.screen.width() << "x" << seen.screen.height();
        EXPECT_EQ(seen.text.toStdString(), text) << what;
    }
}

class QtFileDialogTest : public QtDialogServiceTest
{
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    std::string folder() const { return dir_.path().toStdString(); }

    // A folder for each test, deleted with its contents when the test ends. The checks for an
    // exact listing depend on it: a file left by another test would be listed too.
    QTemporaryDir dir_;
};

TEST_F(QtFileDialogTest, ListsByThePatternFieldWithoutRegardToCase)
{
    for (const char* name : {"a.krv", "B.KRV", "c.Krv", "x.txt", "krv.bin"})
        touch(path(name));
    std::set<QString> listedFirst, listedSecond;
    QString title, filterShown;
    whenUp<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        filterShown = d->selectedNameFilter();
        // d is captured by value because it is a parameter of the step, which has returned by the
        // time a later poll runs act. The other names belong to the test's body, which stays
        // blocked in openFile until the dialog closes, so references to them hold.
        whenListed(d, {"a.krv", "B.KRV", "c.Krv"}, [&, d](const std::set<QString>& names) {
            listedFirst = names;
            d->selectNameFilter(d->nameFilters().at(1));
            whenListed(d, {"x.txt"}, [&, d](const std::set<QString>& names) {
                listedSecond = names;
                choose(d, "x.txt");
            });
        });
    });
    FileDialogRequest r;
    r.title = "Open Data File";
    // The first entry says (*.bin) in its description but has *.krv as its pattern. The pattern
    // must decide: krv.bin stays out of the listing and the three .krv names come in, whatever
    // their case. The second entry likewise finds x.txt by *.TXT.
    r.filter = "Binary data Files (*.bin)|*.krv|Text (*.txt)|*.TXT";
    r.initialFolder = folder();
    r.fileMustExist = true;
    const auto result = service_.openFile(r);
    ASSERT_TRUE(result);
    EXPECT_EQ(title, "Open Data File");
    EXPECT_EQ(filterShown, "Binary data Files (*.bin)");
    EXPECT_EQ(listedFirst, (std::set<QString>{"a.krv", "B.KRV", "c.Krv"}));
    EXPECT_EQ(listedSecond, std::set<QString>{"x.txt"});
    EXPECT_EQ(result->path, path("x.txt").toStdString());
    // Filters are counted from 1 in the result, so the second one, at(1) in Qt's list, comes back
    // as 2.
    EXPECT_EQ(result->filterIndex, 2);
}

TEST_F(QtFileDialogTest, GivesBackTheFilterChosen)
{
    touch(path("s.bin"));
    // The second pattern has a blank before it. s.bin is chosen in each case, also while the .SKV
    // filter is set, so the index given back follows the filter shown and not the file's
    // extension.
    const std::string filter = "Binary File (*.bin)|*.bin|Krv710 Setting (*.SKV)| *.SKV";
    struct Case
    {
        int preset;
        int choose; // 0: keep what the dialog shows
        int expected;
    };
    // The first case keeps the preset 2, the second changes 2 to 1 and the third 1 to 2. choose
    // counts from 1 like the request, hence the minus one when it picks from Qt's list.
    for (Case c : {Case{2, 0, 2}, Case{2, 1, 1}, Case{1, 2, 2}}) {
        whenUp<QFileDialog>([&](QFileDialog* d) {
            if (c.choose)
                d->selectNameFilter(d->nameFilters().at(c.choose - 1));
            choose(d, path("s.bin"));
        });
        FileDialogRequest r;
        r.filter = filter;
        r.filterIndex = c.preset;
        const auto result = service_.openFile(r);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->filterIndex, c.expected) << "preset " << c.preset;
    }
}

// The settings editor presets index 2 with a one-entry filter and proposes
// "*.DAT" in the home folder to let the user pick an older relay's file.
TEST_F(QtFileDialogTest, ProposedWildcardListsItsFilesAndAPresetBeyondTheFiltersIsKept)
{
    for (const char* name : {"s.bin", "r.DAT", "q.dat"})
        touch(path(name));
    std::set<QString> listed;
    whenUp<QFileDialog>([&](QFileDialog* d) {
        whenListed(d, {"r.DAT", "q.dat"}, [&, d](const std::set<QString>& names) {
            listed = names;
            choose(d, "r.DAT");
        });
    });
    FileDialogRequest r;
    r.filter = "KRV720 Files (*.bin)|*.bin";
    r.filterIndex = 2;
    // No initial folder is set, so the folder comes from this name. The pattern in it takes the
    // place of the *.bin filter: r.DAT and q.dat are listed and s.bin is not.
    r.fileName = folder() + "/*.DAT";
    r.fileMustExist = true;
    const auto result = service_.openFile(r);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->path, path("r.DAT").toStdString());
    // The filter has a single entry, yet the preset 2 comes back as it was given, neither cut to 1
    // nor reset.
    EXPECT_EQ(result->filterIndex, 2);
    EXPECT_EQ(listed, (std::set<QString>{"r.DAT", "q.dat"}));
}

TEST_F(QtFileDialogTest, TypedWildcardListsFilesInsteadOfBeingChosen)
{
    for (const char* name : {"a.txt", "b.pl"})
        touch(path(name));
    std::set<QString> listed;
    whenUp<QFileDialog>([&](QFileDialog* d) {
        choose(d, "*.pl"); // lists, stays open
        // The choice made just before has returned with the dialog still open, and only the
        // listing follows a little later. The filter of the request is *.txt, so b.pl can appear
        // only through the typed pattern. Rejecting then gives nothing, which shows that \"*.pl\"
        // itself was not taken as a file.
        whenListed(d, {"b.pl"}, [&, d](const std::set<QString>& names) {
            listed = names;
            d->reject();
        });
    });
    FileDialogRequest r;
    r.filter = "Text Files (*.txt)|*.txt";
    r.initialFolder = folder();
    EXPECT_EQ(service_.openFile(r), std::nullopt);
    EXPECT_EQ(listed, std::set<QString>{"b.pl"});
}

TEST_F(QtFileDialogTest, SaveAddsTheDefaultExtensionOnlyToANameWithoutOne)
{
    struct Case
    {
        QString typed;
        QString expected;
    };
    // A name that has an extension is left as typed: report.dat keeps its own although the filter
    // shown is *.txt, and report.TXT does not become report.TXT.txt.
    for (const Case& c : {Case{"report", "report.txt"}, Case{"report.dat", "report.dat"},
                          Case{"report.TXT", "report.TXT"}}) {
        whenUp<QFileDialog>([&](QFileDialog* d) { choose(d, c.typed); });
        FileDialogRequest r;
        r.filter = "ASCII data Files (*.txt)|*.txt|All Files (*.*)|*.*";
        r.initialFolder = folder();
        r.defaultExtension = "txt";
        const auto result = service_.saveFile(r);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->path, path(c.expected).toStdString());
    }
}

TEST_F(QtFileDialogTest, ProposedNameAndFolderArePreset)
{
    QDir(dir_.path()).mkdir("sub");
    QString selected;
    whenUp<QFileDialog>([&](QFileDialog* d) {
        // Read before accepting, so this is the dialog's proposal and not the result. value(0)
        // gives an empty string if nothing is proposed, and the comparison then fails.
        selected = d->selectedFiles().value(0);
        invokeAccept(d);
    });
    FileDialogRequest r;
    r.initialFolder = folder();
    r.fileName = "sub\\Record.KRV"; // either separator, relative to the initial folder
    const auto result = service_.saveFile(r);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->path, path("sub/Record.KRV").toStdString());
    EXPECT_EQ(selected, path("sub/Record.KRV"));
}

TEST_F(QtFileDialogTest, AsksBeforeOverwritingOnlyWhenTold)
{
    touch(path("old.txt"));
    for (bool confirm : {false, true}) {
        bool asked = false;
        whenUp<QFileDialog>([&](QFileDialog* d) {
            // Queued before the name is chosen, because choosing blocks in the question's own
            // event loop when there is one. Only the answer Yes lets the file dialog close with
            // the name.
            whenUp<QMessageBox>([&](QMessageBox* box) {
                asked = true;
                box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click()
                                              : box->accept();
            });
            choose(d, "old.txt");
        });
        FileDialogRequest r;
        r.initialFolder = folder();
        r.confirmOverwrite = confirm;
        const auto result = service_.saveFile(r);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->path, path("old.txt").toStdString());
        EXPECT_EQ(asked, confirm);
    }
}

TEST_F(QtFileDialogTest, RefusesAMissingFileOrFolderOnlyWhenTold)
{
    struct Case
    {
        bool save;
        bool fileMustExist;
        bool pathMustExist;
        QString typed;
        bool refused;
    };
    // The fields are save, fileMustExist, pathMustExist, the name typed and whether it is refused.
    // A missing folder stops a save only under pathMustExist; without it the path comes back
    // although nosuch does not exist. When opening, fileMustExist alone is enough to refuse
    // nosuch/missing.krv, since no file can be there.
    const Case cases[] = {
        {true, false, true, "nosuch/x.txt", true},
        {true, false, false, "nosuch/x.txt", false},
        {false, true, false, "missing.krv", true},
        {false, true, false, "nosuch/missing.krv", true},
        {false, false, false, "missing.krv", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString warning;
        bool stillOpen = false;
        whenUp<QFileDialog>([&](QFileDialog* d) {
            whenUp<QMessageBox>([&](QMessageBox* box) {
                warning = box->text();
                box->accept();
            });
            choose(d, c.typed);
            // By now the warning, if there was one, has been shown and closed. A refusal leaves
            // the file dialog open for another name, so the step has to reject it or the service
            // call would not return.
            stillOpen = d->isVisible();
            if (stillOpen)
                d->reject();
        });
        FileDialogRequest r;
        r.initialFolder = folder();
        r.fileMustExist = c.fileMustExist;
        r.pathMustExist = c.pathMustExist;
        const auto result = c.save ? service_.saveFile(r) : service_.openFile(r);
        EXPECT_EQ(result.has_value(), !c.refused);
        EXPECT_EQ(stillOpen, c.refused);
        EXPECT_EQ(!warning.isEmpty(), c.refused);
        if (result) {
            EXPECT_EQ(result->path, path(c.typed).toStdString());
        }
    }
}

TEST_F(QtFileDialogTest, CancelGivesNothing)
{
    whenUp<QFileDialog>([](QFileDialog* d) { d->reject(); });
    FileDialogRequest r;
    r.initialFolder = folder();
    EXPECT_EQ(service_.saveFile(r), std::nullopt);
}

TEST_F(QtFileDialogTest, FolderDialogGivesTheFolderChosen)
{
    QDir(dir_.path()).mkdir("records");
    QString title;
    whenUp<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        // The full path is chosen here; the folder dialog is a QFileDialog as well, so the same
        // helper serves.
        choose(d, path("records"));
    });
    const auto chosen = service_.chooseFolder({"Home Directory", folder()});
    EXPECT_EQ(chosen, std::optional<std::string>(path("records").toStdString()));
    EXPECT_EQ(title, "Home Directory");

    whenUp<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(service_.chooseFolder({"Home Directory", folder()}), std::nullopt);
}

// A name on disk that is no UTF-8 ("caf\xE9.pl", Latin-1): Qt can neither
// list such a file nor reach it by the text it shows as. The dialog proposes
// it as it reads, and the name accepted, proposed or typed, is the file's
// bytes: the question before replacing is about that file, and a new name
// formed from it keeps its bytes.
TEST_F(QtFileDialogTest, ANameOfOtherBytesShowsAsItReadsAndIsTheFileOnDisk)
{
    const std::string opened = folder() + "/caf\xE9.pl";
    // Made with the standard library, which passes the bytes through; on a UTF-8 system Qt would
    // encode the name and create a different file. A hex escape takes in every hex digit that
    // follows it, so in these names the next character must not be one: the dot and the s are not.
    std::ofstream(opened) << "x";
    const std::string inLatin1Folder = folder() + "/r\xE9seau/caf\xE9.pl";
    std::filesystem::create_directory(folder() + "/r\xE9seau");
    std::ofstream(inLatin1Folder) << "x";
    struct Case
    {
        const char* what;
        bool save;
        std::string proposed; // the file name proposed
        QString typed;        // empty: the proposal accepted
        bool replace;         // the answer to the question before replacing
        std::optional<std::string> expected;
        bool asked;
    };
    // The two cases on the same proposal differ only in the answer: Yes gives the file's path and
    // No gives nothing. caf\\xE9.txt is not on disk, so nothing is asked. Opening asks nothing
    // either, but has to find the one-byte name on disk from the typed text.
    const Case cases[] = {
        {"the opened file, replaced", true, "caf\xE9.pl", {}, true, opened, true},
        {"the opened file, kept", true, "caf\xE9.pl", {}, false, std::nullopt, true},
        {"a new name formed from it",
         true,
         "caf\xE9.txt",
         {},
         true,
         folder() + "/caf\xE9.txt",
         false},
        {"its name typed as it reads", false, "", QString::fromUtf8("caf\u00E9.pl"), true, opened,
         false},
        {"in a folder of other bytes",
         true,
         "r\xE9seau/caf\xE9.pl",
         {},
         true,
         inLatin1Folder,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString shown, question;
        whenUp<QFileDialog>([&](QFileDialog* d) {
            shown = d->selectedFiles().value(0);
            whenUp<QMessageBox>([&](QMessageBox* box) {
                question = box->text();
                // A box without the wanted button is rejected, so an unexpected message ends the
                // step instead of blocking it; its text still fails the check of the question.
                if (auto* b = box->button(c.replace ? QMessageBox::Yes : QMessageBox::No))
                    b->click();
                else
                    box->reject();
            });
            if (c.typed.isEmpty())
                invokeAccept(d);
            else
                choose(d, c.typed);
            // After the answer No the file dialog stays open; rejecting it is what gives the empty
            // result expected for that case.
            if (d->isVisible())
                d->reject();
        });
        FileDialogRequest r;
        r.initialFolder = folder();
        r.fileName = c.proposed;
        r.confirmOverwrite = true;
        r.fileMustExist = !c.save;
        r.pathMustExist = true;
        const auto result = c.save ? service_.saveFile(r) : service_.openFile(r);
        EXPECT_EQ(result ? std::optional<std::string>(result->path) : std::nullopt, c.expected);
        if (!c.proposed.empty()) {
            // Qt's path is compared with the readable form of the whole path, folder included. The
            // case that types its name proposes nothing and is left out.
            EXPECT_EQ(shown.toStdString(), common::toValidUtf8(folder() + "/" + c.proposed));
        }
        // The question gives the name as it reads and without its folder, so the case in the
        // subfolder expects the same text. Where nothing is to be asked, the text must have stayed
        // empty.
        EXPECT_EQ(question.toStdString(),
                  c.asked ? "caf\u00E9.pl already exists.\nDo you want to replace it?" : "");
    }
}

// A name on Linux may hold '"', which Qt's dialog reads as a list of quoted
// names ("a" "b"): it would choose "q.pl" for a name `it's a "q" x.pl`. The
// name box is one name, proposed or typed; only a text that is wholly one
// quoted name with no such file stands for the name inside the quotes.
TEST_F(QtFileDialogTest, ANameHoldingQuotesIsTheFileOfThatName)
{
    const std::string quoted = "it's a \"q\" x.pl";
    const std::string inQuotes = "\"quoted\".pl";
    const std::string otherBytes = "caf\xE9 \"q\".pl";
    // q.pl is there as a trap: were the quotes read as a list, the dialog would find this file and
    // succeed with the wrong path, which only the comparison of paths can tell.
    for (const std::string& name : {quoted, inQuotes, otherBytes, std::string("q.pl")})
        std::ofstream(folder() + "/" + name) << "x";
    struct Case
    {
        const char* what;
        bool save;
        std::string proposed; // accepted as proposed when nothing is typed
        QString typed;
        std::string expected; // the name in the folder
    };
    // \"new.pl\" in quotes has no file of that exact name and so stands for new.pl. \"quoted\".pl
    // has text after its closing quote and is a file, so it is kept whole. \"a\" b is not wholly
    // quoted either: it keeps its quotes and gets the default extension, giving \"a\" b.pl.
    const Case cases[] = {
        {"proposed, saved", true, quoted, {}, quoted},
        {"typed, opened", false, "", QString::fromStdString(quoted), quoted},
        {"a file of the quoted text, opened", false, "", QString::fromStdString(inQuotes),
         inQuotes},
        {"wholly quoted, no such file", true, "", "\"new.pl\"", "new.pl"},
        {"quotes and the default extension", true, "", "\"a\" b", "\"a\" b.pl"},
        {"of other bytes, proposed", true, otherBytes, {}, otherBytes},
        {"of other bytes, typed as it reads", false, "", QString::fromUtf8("caf\u00E9 \"q\".pl"),
         otherBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString shown, warning;
        whenUp<QFileDialog>([&](QFileDialog* d) {
            // fileNameEdit is the name Qt gives the box in its own file dialog. If it is not
            // found, shown stays empty and the cases that propose a name fail.
            if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit"))
                shown = edit->text();
            whenUp<QMessageBox>([&](QMessageBox* box) {
                warning = box->text();
                box->accept();
            });
            if (c.typed.isEmpty())
                invokeAccept(d);
            else
                choose(d, c.typed);
            if (d->isVisible())
                d->reject();
        });
        FileDialogRequest r;
        r.initialFolder = folder();
        r.fileName = c.proposed;
        r.defaultExtension = "pl";
        r.fileMustExist = !c.save;
        r.pathMustExist = true;
        const auto result = c.save ? service_.saveFile(r) : service_.openFile(r);
        EXPECT_EQ(result ? std::optional<std::string>(result->path) : std::nullopt,
                  folder() + "/" + c.expected);
        // None of the cases may raise a box, neither for a missing file nor for a missing folder.
        // The step above closes one all the same, so that it shows up here as a text and not as a
        // hang.
        EXPECT_EQ(warning.toStdString(), "");
        if (!c.proposed.empty()) {
            // The name box holds the bare name, without the folder that selectedFiles would add,
            // so only the proposal's readable form is expected.
            EXPECT_EQ(shown.toStdString(), common::toValidUtf8(c.proposed));
        }
    }

    // A folder chosen by its name.
    const std::string folderName = "say \"hi\" x";
    std::filesystem::create_directory(folder() + "/" + folderName);
    // A name with quotes inside it must work in the folder dialog too, and not be split into a
    // list there.
    whenUp<QFileDialog>([&](QFileDialog* d) { choose(d, QString::fromStdString(folderName)); });
    EXPECT_EQ(service_.chooseFolder({"Home Directory", folder()}),
              std::optional<std::string>(folder() + "/" + folderName));
}

TEST_F(QtDialogServiceTest, BoxesShowANameOfOtherBytesAsItReads)
{
    QString text, title, prompt;
    whenUp<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        box->accept();
    });
    service_.message("The file /r/caf\xE9.pl is not a Krv720 PLC file (*.pl).", Buttons::Ok,
                     Icon::Exclamation, "l_\xFF\xFE.pl");
    // Bytes that are no UTF-8 are read as Latin-1, one character each: E9 shows as U+00E9, and FF
    // FE in the title as U+00FF U+00FE. The same holds for the message, its title and the prompt
    // of the input box below.
    EXPECT_EQ(text.toStdString(), "The file /r/caf\u00E9.pl is not a Krv720 PLC file (*.pl).");
    EXPECT_EQ(title.toStdString(), "l_\u00FF\u00FE.pl");

    whenUp<QInputDialog>([&](QInputDialog* d) {
        prompt = d->labelText();
        d->reject();
    });
    common::InputRequest request;
    request.prompt = "Folder /r/r\xE9seau";
    service_.input(request);
    EXPECT_EQ(prompt.toStdString(), "Folder /r/r\u00E9seau");
}

#ifdef SUITE_HAS_CUPS
// The printer dialog's tests see printers of their own, never the machine's:
// a print queue (A4 its default paper, then A5 and Letter) or no printer at
// all (testsupport::FakeCupsServer, which needs libcups).
class QtPrinterDialogTest : public QtDialogServiceTest
{
protected:
    static QString paperShown(QDialog* pageSetup)
    {
        // Found by the object name Qt gives it in its own page set-up, as are the margin and unit
        // boxes; a Qt that names them otherwise breaks these helpers. An empty text then fails the
        // comparison in the test.
        auto* sizes = pageSetup->findChild<QComboBox*>("pageSizeCombo");
        return sizes ? sizes->currentText() : QString();
    }

    // In points, from the boxes and the unit shown beside them.
    static common::PageMargins marginsShown(QDialog* pageSetup)
    {
        auto* units = pageSetup->findChild<QComboBox*>("unitCombo");
        const QString unit = units ? units->currentText() : QString();
        // The boxes show whichever unit is selected, so the factor is taken from its label: 10 mm
        // become 10 * 72 / 25.4 = 28.35 points. An unknown unit gives 0 and is reported at once,
        // and a box not found gives -1, which is none of the margins expected.
        const double points = unit.contains("(mm)")   ? 72 / 25.4
                              : unit.contains("(in)") ? 72
                              : unit.contains("(pt)") ? 1
                                                      : 0;
        EXPECT_NE(points, 0) << unit.toStdString();
        const auto box = [&](const char* name) {
            auto* b = pageSetup->findChild<QDoubleSpinBox*>(name);
            return b ? b->value() * points : -1;
        };
        return {box("leftMargin"), box("topMargin"), box("rightMargin"), box("bottomMargin")};
    }

    // To the boxes' and Qt's rounding.
    static bool near(const common::PageMargins& a, const common::PageMargins& b)
    {
        // A margin of 20 points shown as 7.06 mm comes back as 20.01 points, so equality would be
        // too strict; 0.05 points still tells the margins used here apart.
        const auto n = [](double p, double q) { return std::abs(p - q) < 0.05; };
        return n(a.left, b.left) && n(a.top, b.top) && n(a.right, b.right) && n(a.bottom, b.bottom);
    }

    static void choosePaper(QDialog* pageSetup, const QString& paper)
    {
        auto* sizes = pageSetup->findChild<QComboBox*>("pageSizeCombo");
        // A failed assertion leaves only this helper. The calling step goes on to close the page
        // set-up, so the test fails without hanging.
        ASSERT_TRUE(sizes);
        ASSERT_GE(sizes->findText(paper), 0) << paper.toStdString();
        sizes->setCurrentIndex(sizes->findText(paper));
    }
};

TEST_F(QtPrinterDialogTest, PrinterDialogGivesWhatItWasSetTo)
{
    for (const bool queue : {true, false}) {
        SCOPED_TRACE(queue ? "on a queue" : "without a printer");
        // Set up before the service and the dialog, so that they find this server, and destroyed
        // after the service because it is declared first.
        testsupport::FakeCupsServer printers(queue);
        QtDialogService service("Quelvor32");
        QString title;
        whenUp<QPrintDialog>([&](QPrintDialog* d) {
            title = d->windowTitle();
            d->accept();
        });
        common::PrinterRequest r;
        r.title = "Print Setup";
        r.orientation = common::PageOrientation::Landscape;
        r.copies = 2;
        r.fromPage = 2;
        r.toPage = 3;
        r.maxPage = 5;
        r.options.paper = {"A5", 420, 595};
        r.options.margins = common::PageMargins{20, 25, 30, 35};
        const auto choice = service.choosePrinter(r);
        ASSERT_TRUE(choice);
        EXPECT_EQ(title, "Print Setup");
        EXPECT_EQ(choice->orientation, common::PageOrientation::Landscape);
        EXPECT_EQ(choice->fromPage, 2);
        EXPECT_EQ(choice->toPage, 3);
        EXPECT_EQ(choice->options.paper.name, "A5");
        EXPECT_EQ(choice->options.margins, r.options.margins);
        if (queue) {
            EXPECT_EQ(choice->printerName, testsupport::FakeCupsServer::kName);
            EXPECT_TRUE(choice->outputFile.empty());
            // Two copies were asked for in both rounds. The queue keeps them, while the file round
            // below gives 1.
            EXPECT_EQ(choice->copies, 2);
        } else {
            // Without any printer Qt prints to a PDF file, which holds one copy.
            EXPECT_FALSE(choice->outputFile.empty());
            EXPECT_FALSE(QFileInfo(QString::fromStdString(choice->outputFile)).isDir());
            EXPECT_EQ(choice->copies, 1);
        }

        whenUp<QPrintDialog>([](QPrintDialog* d) { d->reject(); });
        // A cancelled dialog gives nothing, even for a request left at its defaults.
        EXPECT_EQ(service.choosePrinter({}), std::nullopt);
    }
}

// A PDF file of a name that is no UTF-8 shows as it reads and stays itself.
TEST_F(QtPrinterDialogTest, PrinterDialogKeepsAFileOfOtherBytes)
{
    testsupport::FakeCupsServer printers(false);
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/caf\xE9.pdf";
    QtDialogService service("Quelvor32");
    QString shown;
    whenUp<QPrintDialog>([&](QPrintDialog* d) {
        shown = d->printer()->outputFileName();
        d->accept();
    });
    common::PrinterRequest r;
    r.toFile = true;
    r.outputFile = file;
    const auto choice = service.choosePrinter(r);
    ASSERT_TRUE(choice);
    // The choice holds the bytes of the request, while the printer behind the dialog had the
    // readable form checked next. Reading the name back from the printer alone would have lost the
    // byte E9.
    EXPECT_EQ(choice->outputFile, file);
    EXPECT_EQ(shown.toStdString(), common::toValidUtf8(file));
}

// Qt's page set-up starts on the queue's default paper and, on a queue
// without custom sizes, its least margins, whatever the printer is set to:
// it shows the set-up's paper and margins instead, and hands back what the
// user accepted there, also when it is cancelled later. A printer changed
// and changed back has its page set-up made anew, from the set-up.
TEST_F(QtPrinterDialogTest, PageSetupShowsThePaperAndMarginsSetAndKeepsWhatWasAccepted)
{
    struct Step
    {
        QString choose; // empty: none
        bool accept = false;
        bool changePrinterAfter = false; // to the PDF file and back
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> shown; // at each opening
        std::string paper;
    };
    // Each entry of shown belongs to one opening of the page set-up. In the fourth case Letter is
    // accepted, the second opening shows Letter, and the A4 picked there is cancelled, so Letter
    // remains. In the last case Letter is accepted too, but changing the printer and back drops
    // it, and the result is A5 again.
    const Case cases[] = {
        {"opened and cancelled", {{"", false}}, {"A5"}, "A5"},
        {"another accepted", {{"Letter", true}}, {"A5"}, "Letter"},
        {"another cancelled", {{"Letter", false}, {"", false}}, {"A5", "A5"}, "A5"},
        {"accepted, another cancelled",
         {{"Letter", true}, {"A4", false}},
         {"A5", "Letter"},
         "Letter"},
        {"accepted, printer changed", {{"Letter", true, true}}, {"A5"}, "A5"},
    };
    const common::PageMargins margins{20, 25, 30, 35};
    testsupport::FakeCupsServer printers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtDialogService service("Dandrix32");
        std::vector<std::string> shown;
        std::vector<common::PageMargins> shownMargins;
        whenUp<QPrintDialog>([&](QPrintDialog* d) {
            auto* printerList = d->findChild<QComboBox*>("printers");
            auto* properties = d->findChild<QAbstractButton*>("properties");
            // A failed assertion here leaves only the step, with the print dialog still open; the
            // watchdog then closes it.
            ASSERT_TRUE(printerList && properties);
            for (const Step& step : c.steps) {
                // A print dialog is a QDialog too, so this step would match it if it ran now. It
                // is queued right before the click, and no event is handled until the page
                // set-up's own loop runs, when that dialog is the innermost one. The click returns
                // after it has closed, which keeps the steps in order.
                whenUp<QDialog>([&](QDialog* pageSetup) {
                    shown.push_back(paperShown(pageSetup).toStdString());
                    shownMargins.push_back(marginsShown(pageSetup));
                    if (!step.choose.isEmpty())
                        choosePaper(pageSetup, step.choose);
                    step.accept ? pageSetup->accept() : pageSetup->reject();
                });
                properties->click();
                if (step.changePrinterAfter) {
                    // The last entry of the list is the PDF file and the current one the queue.
                    // Going there and back is two changes of printer, which is enough to have the
                    // page set-up made anew.
                    const int queue = printerList->currentIndex();
                    printerList->setCurrentIndex(printerList->count() - 1);
                    printerList->setCurrentIndex(queue);
                }
            }
            d->accept();
        });
        common::PrinterRequest r;
        r.options.paper = {"A5", 420, 595};
        r.options.margins = margins;
        const auto choice = service.choosePrinter(r);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->printerName, testsupport::FakeCupsServer::kName);
        EXPECT_EQ(shown, c.shown);
        // The margins set must be shown at each opening and come back at the end, also where the
        // paper was changed to Letter.
        for (const auto& m : shownMargins)
            EXPECT_TRUE(near(m, margins))
                << m.left << " " << m.top << " " << m.right << " " << m.bottom;
        EXPECT_EQ(choice->options.paper.name, c.paper);
        ASSERT_TRUE(choice->options.margins);
        EXPECT_TRUE(near(*choice->options.margins, margins));
    }
}

// The set-up's paper belongs to the printer or the file the dialog opens
// on: another chosen in it brings its own, the queue its default and the
// file entry the paper a file prints on, shown so in its page set-up and
// handed back so.
TEST_F(QtPrinterDialogTest, AnotherPrinterChosenInItBringsItsOwnPaper)
{
    const struct
    {
        const char* name;
        bool opensOnFile;
        bool looked; // its page set-up opened and cancelled
        std::string paper;
    } cases[] = {
        {"the queue, then the file", false, false, "A5"},
        {"the queue, then the file, looked at", false, true, "A5"},
        {"the file, then the queue", true, false, "A4"},
        {"the file, then the queue, looked at", true, true, "A4"},
    };
    testsupport::FakeCupsServer printers;
    QTemporaryDir dir;
    const std::string file = dir.filePath("out.pdf").toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QtDialogService service("Tembrak32");
        std::string shown;
        whenUp<QPrintDialog>([&](QPrintDialog* d) {
            auto* printerList = d->findChild<QComboBox*>("printers");
            auto* properties = d->findChild<QAbstractButton*>("properties");
            auto* fileName = d->findChild<QLineEdit*>("filename");
            ASSERT_TRUE(printerList && properties && fileName);
            // Picks the entry the dialog did not open on: the queue is the first, the PDF file the
            // last.
            printerList->setCurrentIndex(c.opensOnFile ? 0 : printerList->count() - 1);
            fileName->setText(QString::fromStdString(file));
            if (c.looked) {
                whenUp<QDialog>([&](QDialog* pageSetup) {
                    shown = paperShown(pageSetup).toStdString();
                    pageSetup->reject();
                });
                properties->click();
            }
            d->accept();
        });
        common::PrinterRequest r;
        r.toFile = c.opensOnFile;
        r.outputFile = c.opensOnFile ? file : std::string();
        r.options.paper = {"Letter", 612, 792};
        r.options.margins = common::PageMargins{20, 25, 30, 35};
        // The set-up has Letter, the queue's default is A4 and the file's paper is A5 when the
        // dialog opens on the queue. With three different sizes, the paper in the result tells
        // where it came from, and Letter would mean that the set-up's was carried over.
        r.filePaper = c.opensOnFile ? r.options.paper : common::PaperSize{"A5", 420, 595};
        const auto choice = service.choosePrinter(r);
        ASSERT_TRUE(choice);
        // The cases end on the other entry, so the one that opened on the file must come back
        // without a file name, and the one that opened on the queue with one.
        EXPECT_EQ(choice->outputFile.empty(), c.opensOnFile);
        EXPECT_EQ(choice->options.paper.name, c.paper);
        if (c.looked) {
            EXPECT_EQ(shown, c.paper) << "in its page set-up";
        }
        // A queue's own margins are the least it prints with.
        if (c.opensOnFile) {
            ASSERT_TRUE(choice->options.margins);
            EXPECT_TRUE(near(*choice->options.margins, common::PageMargins{18, 18, 18, 18}));
        }
    }
}

// What the user meets: a set-up made with A5, then Print Setup accepted on
// the queue as it stands; the printout reaches the queue on A5.
TEST_F(QtPrinterDialogTest, APrintoutKeepsThePaperWhenPrintSetupIsAcceptedAgain)
{
    testsupport::FakeCupsServer printers;
    common::ui::ProgramPrinter program;
    QtDialogService service("Tembrak32");
    whenUp<QPrintDialog>([&](QPrintDialog* d) {
        whenUp<QDialog>([&](QDialog* pageSetup) {
            choosePaper(pageSetup, "A5");
            pageSetup->accept();
        });
        d->findChild<QAbstractButton*>("properties")->click();
        d->accept();
    });
    ASSERT_TRUE(program.setup(service, "Print Setup"));
    ASSERT_EQ(program.selection().options().paper.name, "A5");

    // Accepted without opening the page set-up, so the A5 chosen before can only come from the
    // program's own selection and not from a new choice.
    whenUp<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
    ASSERT_TRUE(program.setup(service, "Print Setup"));
    EXPECT_EQ(program.selection().options().paper.name, "A5");
    {
        // The job goes to a queue, so the name and folder for a file stay empty; only the job's
        // name is given, formed from the program's name and the last part of the path.
        common::ui::ProgramPrinter::Job job(
            program, service,
            {{}, {}, common::ui::printJobName("Tembrak32", "/plant/logic/Feeder 2.pl")});
        ASSERT_TRUE(job);
        common::ui::PrinterSurface page(*job.printer());
        ASSERT_TRUE(page.startDoc());
        page.line(0, 0, 1000, 1000);
        ASSERT_TRUE(page.endDoc());
        EXPECT_TRUE(job.finish());
    }
    const auto jobs = printers.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    // The attribute is counted first because at() throws when it is absent; an empty text fails
    // the check and leaves the rest of the test to run.
    EXPECT_EQ(jobs[0].attributes.count("media") ? jobs[0].attributes.at("media") : "", "A5");
    // The queue lists the job under the program's and the file's name.
    EXPECT_EQ(jobs[0].attributes.count("job-name") ? jobs[0].attributes.at("job-name") : "",
              "Tembrak32 - Feeder 2.pl");
    const std::string printed = testsupport::artefactPath("Printed.pdf");
    // The temporary stream is flushed and closed at the end of this statement, before the pages
    // are read from the file.
    std::ofstream(printed, std::ios::binary) << jobs[0].document;
    const auto sizes = testsupport::pdfPageSizes(printed);
    ASSERT_EQ(sizes.size(), 1u);
    // The queue's A5 is 420 x 595 points, Qt's 419.53 x 595.28.
    EXPECT_NEAR(sizes[0].width, 420, 0.5);
    EXPECT_NEAR(sizes[0].height, 595, 0.5);
}

// Qt's PDF writer prints one copy of every page in order, whatever the
// dialog says: while its PDF file entry is chosen, the copies, the reverse
// order, a page range the queue would keep and the queue's job options are
// not offered; a queue gets them back as they were.
TEST_F(QtPrinterDialogTest, PrinterDialogOffersQueueChoicesOnlyForAQueue)
{
    struct Offered
    {
        bool copies = false;
        int copyCount = 0;
        bool reverse = false;
        bool range = false;
        std::optional<bool> jobOptions; // where Qt's build has the tab
    };
    // Empty until the step has filled them in. The assertion after the dialog relies on this,
    // since everything below it reads through them.
    std::optional<Offered> toFile;
    std::optional<Offered> toQueue;
    testsupport::FakeCupsServer printers;
    QtDialogService service("Quelvor32");
    whenUp<QPrintDialog>([&](QPrintDialog* d) {
        auto* printerList = d->findChild<QComboBox*>("printers");
        auto* copies = d->findChild<QSpinBox*>("copies");
        auto* reverse = d->findChild<QCheckBox*>("reverse");
        auto* range = d->findChild<QWidget*>("gbPrintRange");
        auto* properties = d->findChild<QAbstractButton*>("properties");
        ASSERT_TRUE(printerList && copies && reverse && range && properties);
        const auto offered = [&] {
            return Offered{copies->isEnabled(), copies->value(), reverse->isEnabled(),
                           range->isEnabled(), std::nullopt};
        };
        // The queue is chosen and read first, then the file entry. The copies go from the 3 asked
        // for to 1, and the result is that of the file entry, which is still chosen when the
        // dialog is accepted.
        ASSERT_EQ(printerList->itemText(0), testsupport::FakeCupsServer::kName);
        printerList->setCurrentIndex(0);
        toQueue = offered();
        printerList->setCurrentIndex(printerList->count() - 1);
        toFile = offered();
        whenUp<QDialog>([&](QDialog* props) {
            // The tab is recognised by its object name. If Qt was built without it, jobOptions
            // stays empty, and the check below counts that as not offered.
            if (auto* tabs = props->findChild<QTabWidget*>("tabs"))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i)->objectName() == "QCupsJobWidget")
                        toFile->jobOptions = tabs->isTabEnabled(i);
            props->reject();
        });
        properties->click();
        d->accept();
    });
    common::PrinterRequest r;
    r.copies = 3;
    const auto choice = service.choosePrinter(r);
    ASSERT_TRUE(choice && toFile && toQueue);
    EXPECT_FALSE(choice->outputFile.empty());
    EXPECT_EQ(choice->copies, 1);
    EXPECT_FALSE(toFile->copies);
    EXPECT_EQ(toFile->copyCount, 1);
    EXPECT_FALSE(toFile->reverse);
    EXPECT_FALSE(toFile->range);
    EXPECT_FALSE(toFile->jobOptions.value_or(false));
    EXPECT_TRUE(toQueue->copies);
    EXPECT_EQ(toQueue->copyCount, 3);
    EXPECT_TRUE(toQueue->reverse && toQueue->range);
}
#endif // SUITE_HAS_CUPS

TEST(PrinterChoiceQt, AppliedChoiceReadsBackUnchanged)
{
    QTemporaryDir dir;
    common::PrinterChoice ranged;
    ranged.outputFile = dir.filePath("out.pdf").toStdString();
    // The paper is given as the upright sheet, 420 by 595 points, also for this landscape choice,
    // and must read back in that form and not turned.
    ranged.orientation = common::PageOrientation::Landscape;
    ranged.copies = 3;
    ranged.fromPage = 2;
    ranged.toPage = 4;
    ranged.options.paper = {"A5", 420, 595};
    ranged.options.margins = common::PageMargins{20, 25, 30, 35};
    ranged.options.lastPageFirst = true;
    ranged.options.grayscale = true;
    common::PrinterChoice all;
    all.outputFile = dir.filePath("all.pdf").toStdString();
    all.options.paper = {"Custom.300x500", 300, 500};
    all.options.margins = common::PageMargins{};

    QPrinter printer;
    // One printer takes all three in turn, so each must also undo the one before it. After ranged,
    // the second choice has to clear the three copies, pages 2 to 4, the reverse order and the
    // grey printing; the third has to bring them back and replace the custom 300 by 500 paper.
    for (const auto& choice : {ranged, all, ranged}) {
        common::ui::applyPrinterChoice(printer, choice);
        const auto back = common::ui::printerChoiceOf(printer);
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(back.outputFile, choice.outputFile);
        EXPECT_EQ(back.orientation, choice.orientation);
        EXPECT_EQ(back.copies, choice.copies);
        EXPECT_EQ(back.fromPage, choice.fromPage);
        EXPECT_EQ(back.toPage, choice.toPage);
        EXPECT_NEAR(back.options.paper.widthPoints, choice.options.paper.widthPoints, 0.01);
        EXPECT_NEAR(back.options.paper.heightPoints, choice.options.paper.heightPoints, 0.01);
        EXPECT_EQ(back.options.margins, choice.options.margins);
        EXPECT_EQ(back.options.lastPageFirst, choice.options.lastPageFirst);
        EXPECT_EQ(back.options.grayscale, choice.options.grayscale);
    }
    // A choice that names no paper leaves the printer's.
    common::PrinterChoice plain;
    plain.outputFile = all.outputFile;
    common::ui::applyPrinterChoice(printer, plain);
    // The last choice applied in the loop was ranged, so the paper still set is its A5, 420 points
    // wide.
    EXPECT_NEAR(printer.pageLayout().pageSize().size(QPageSize::Point).width(), 420, 0.01);
}

} // namespace
