// The main window's periphery: the web page items, the start-up banner, the
// bar colour command and the release notes command.

#include "quelvor/display/PlotOverlays.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/StartUpBanner.h"
#include "quelvor/program/ui/formColorSelect.h"
#include "quelvor/program/ui/formReleaseNotes.h"

#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"

#include "support/Artefacts.h"
#include "support/WindowTestFolder.h"

#include "SampleMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using quelvor::display::Bar;
using quelvor::program::ui::ControlForm;
using quelvor::program::ui::formColorSelect;
using quelvor::program::ui::formReleaseNotes;

namespace {

int px(double twips)
{
    return common::ui::ScreenMetrics::twipsToPixels(twips);
}

struct Periphery : ::testing::Test
{
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest form;
    std::vector<std::string> opened;
    bool browserStarts = true;
    // Whether the hourglass was up while the browser was asked.
    std::vector<bool> busyWhileOpening;

    void open(const std::vector<std::string>& names = {"Sample.krv"},
              std::vector<std::string> fonts = {"Arial"})
    {
        ControlForm::Options options;
        options.openUrl = [this](const std::string& address) {
            opened.push_back(address);
            const QCursor* c = QApplication::overrideCursor();
            busyWhileOpening.push_back(c && c->shape() == Qt::WaitCursor);
            return browserStarts;
        };
        options.screenFonts = [fonts] { return fonts; };
        form = testsupport::openSampleMainWindow(window, dialogs, names, {}, options);
    }
    void TearDown() override
    {
        if (form)
            form->close();
    }
    // Runs what a closed window left for later (its deletion).
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace

TEST_F(Periphery, WebItemsOpenTheirPagesAndKeepThePageFile)
{
    open({});
    const std::string home = "https://www.example.com/qor/";
    const std::string download = "ftp://ftp.example.com/qor/";
    EXPECT_EQ(form->mnuQORkvqxHome->text().toStdString(), "&Protection Systems Division");

    form->mnuSoftwareFTPsite->trigger(); // hidden, yet it works when run
    EXPECT_EQ(window.folder.read("Quelvor.htm"), home + "\r\n");
    form->mnuQORkvqxHome->trigger();
    EXPECT_EQ(opened, (std::vector<std::string>{download, home}));
    EXPECT_TRUE(dialogs.shown().empty());

    browserStarts = false;
    window.folder.write("Quelvor.htm", "kept");
    form->mnuQORkvqxHome->trigger();
    EXPECT_EQ(window.folder.read("Quelvor.htm"), "kept");
    EXPECT_EQ(dialogs.messageTexts(),
              std::vector<std::string>{"The internet connection could not be established.  The "
                                       "following error was reported:\r\nYour browser does not "
                                       "have the necessary file associations."});
    // The hourglass during each lookup, the normal pointer after success and failure.
    EXPECT_EQ(busyWhileOpening, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Periphery, BannerShowsUntilTheFirstPlotAndStaysHiddenAfterIt)
{
    open({}, {"NoSuchFont", "Arial", "Tahoma"});
    auto& banner = form->banner();
    auto* picture = banner.picBanner;
    EXPECT_TRUE(picture->isVisible());
    EXPECT_TRUE(banner.imgQuelvor->isVisible());
    EXPECT_TRUE(banner.ImgQuelvorTitle1->isVisible());
    // The two images have no picture of their own.
    EXPECT_TRUE(banner.imgQuelvor->pixmap().isNull());
    EXPECT_TRUE(banner.ImgQuelvorTitle1->pixmap().isNull());
    // At 100 % on 1024 x 768 the window's factor is 1.28; the banner starts
    // at the plot's left edge, clear of the control panel.
    EXPECT_EQ(picture->geometry(),
              QRect(form->PicturePlot[0]->x(), px(180 * 1.28), px(9000 * 1.28), px(5460 * 1.28)));
    EXPECT_GT(picture->x(), form->PictureControl->geometry().right());
    auto& surface = picture->surface();
    EXPECT_EQ(surface.font().name, "Tahoma");
    EXPECT_EQ(picture->cursor().shape(), Qt::CrossCursor);
    // Painted: the axes' corner is red.
    const auto corner = surface.pixel(static_cast<int>(surface.toDeviceX(10)),
                                      static_cast<int>(surface.toDeviceY(80)));
    EXPECT_EQ(corner, common::Color(255, 0, 0));
    form->grab().save(QString::fromStdString(testsupport::artefactPath("ControlFormBanner.png")));

    form->OpenFileMenu_Click(); // cancelled: nothing plotted, the banner stays
    EXPECT_TRUE(picture->isVisible());

    form.reset();
    dialogs.clear();
    open();
    auto& plotted = form->banner();
    for (QWidget* w :
         {static_cast<QWidget*>(plotted.picBanner), static_cast<QWidget*>(plotted.imgQuelvor),
          static_cast<QWidget*>(plotted.ImgQuelvorTitle1)})
        EXPECT_FALSE(w->isVisible());
    // A new size paints the banner again, but it stays hidden.
    form->mnuPercentFullScreen_Click(3);
    EXPECT_FALSE(plotted.picBanner->isVisible());
    EXPECT_EQ(plotted.picBanner->width(), px(9000 * 1.28 * 0.8));
    EXPECT_EQ(plotted.picBanner->surface().deviceWidth(), plotted.picBanner->width());
}

TEST_F(Periphery, BarColourWindowStoresOnlyOnDone)
{
    open();
    auto& d = form->session().display();
    const common::Color blue(0, 0, 255), red(255, 0, 0);
    ASSERT_EQ(d.SelectionBarColor, blue);
    form->Move_Vertical_Line(Bar::Left, 100);
    form->Move_Vertical_Line(Bar::Right, 200);

    // The command takes the bars off, then shows the window on the colour.
    form->mnuBarColor->trigger();
    EXPECT_FALSE(form->overlays().barOnScreen(Bar::Left, 0));
    EXPECT_FALSE(form->overlays().barOnScreen(Bar::Right, 0));
    EXPECT_EQ(d.SelectionBar1Sample, 0);
    formColorSelect* colours = form->colorSelectForm();
    ASSERT_NE(colours, nullptr);
    EXPECT_TRUE(colours->isVisible());
    EXPECT_EQ(colours->windowTitle().toStdString(), "Select Color");
    EXPECT_EQ(colours->parentWidget(), form.get());
    EXPECT_EQ(colours->shpHighlight->geometry(), QRect(px(1135), px(2095), px(555), px(495)));
    // Asked again while open: the same window.
    form->mnuBarColor->trigger();
    EXPECT_EQ(form->colorSelectForm(), colours);

    // Done without a click keeps the colour and closes the window.
    colours->cmdBarColorDone->click();
    settle();
    EXPECT_EQ(form->colorSelectForm(), nullptr);
    EXPECT_EQ(d.SelectionBarColor, blue);
    EXPECT_NE(window.key("Quelvor", "ColorWinTop"), "<none>");

    // Several clicks, then Cancel or the close box: the colour stays.
    for (int way = 0; way < 2; ++way) {
        form->mnuBarColor->trigger();
        colours = form->colorSelectForm();
        ASSERT_NE(colours, nullptr);
        colours->picColor[3]->click();
        colours->picColor[12]->click();
        EXPECT_EQ(colours->choice().PendingBarColor, red);
        if (way == 0)
            colours->cmdCancel->click();
        else
            colours->close();
        settle();
        EXPECT_EQ(form->colorSelectForm(), nullptr) << way;
        EXPECT_EQ(d.SelectionBarColor, blue) << way;
    }

    // A bar placed while the window is open is drawn in the old colour; Done
    // takes it off the plot before the new colour is stored.
    auto& analog = form->PicturePlot[0]->surface();
    const QImage before = analog.image().copy();
    form->mnuBarColor->trigger();
    colours = form->colorSelectForm();
    form->Move_Vertical_Line(Bar::Left, 150);
    ASSERT_TRUE(form->overlays().barOnScreen(Bar::Left, 0));
    colours->picColor[12]->click();
    colours->cmdBarColorDone->click();
    settle();
    EXPECT_EQ(d.SelectionBarColor, red);
    EXPECT_FALSE(form->overlays().barOnScreen(Bar::Left, 0));
    EXPECT_EQ(analog.image(), before);
}

TEST_F(Periphery, ReleaseNotesCommand)
{
    open({});
    // Missing: the message, whichever button, and no window.
    for (common::Answer answer : {common::Answer::Ok, common::Answer::Cancel}) {
        dialogs.clear();
        dialogs.answer(answer);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<formReleaseNotes*>(QApplication::activeModalWidget()) != nullptr;
        });
        form->mnuReleaseNotes->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(seen);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const auto& box = dialogs.last().message;
        EXPECT_EQ(box.text,
                  "The release notes can not be found in the directory Haldrix was installed in.");
        EXPECT_EQ(box.buttons, common::Buttons::OkCancel);
        EXPECT_EQ(box.icon, common::Icon::None);
        EXPECT_EQ(box.title, "Quelvor32");
    }

    // There: shown modally until Done.
    window.folder.write("ReadMe.txt", "first\r\nsecond\r\n");
    std::string shown;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        if (auto* notes = qobject_cast<formReleaseNotes*>(QApplication::activeModalWidget())) {
            modal = true;
            shown = notes->shownText();
            notes->cmdDone->click();
        }
    });
    form->mnuReleaseNotes->trigger();
    EXPECT_TRUE(modal);
    EXPECT_EQ(shown, "first\r\nsecond\r\n");
    EXPECT_EQ(dialogs.shown().size(), 1u);
}
