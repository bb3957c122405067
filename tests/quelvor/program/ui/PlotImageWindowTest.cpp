// The plot image leaving the main window: Save BMP, the Copy button and Edit
// > Copy to Clip Board give the pictures as they are on show, stacked.

#include "quelvor/program/ui/ControlForm.h"

#include "common/ScriptedDialogService.h"
#include "common/ui/SurfaceWidget.h"

#include "support/ScreenPixels.h"
#include "support/WindowTestFolder.h"

#include "SampleMainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

using quelvor::program::ui::ControlForm;

namespace {

struct PlotImage : ::testing::Test
{
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest form;

    void SetUp() override { form = testsupport::openSampleMainWindow(window, dialogs); }
    void TearDown() override { form->close(); }

    QImage picture(common::ui::SurfaceWidget* w)
    {
        return w->surface().image().convertToFormat(QImage::Format_RGB32);
    }
    // The pictures as the window shows them, one under the other, and white
    // below them.
    void expectStacked(const QImage& image, bool digital)
    {
        const QImage analog = picture(form->PicturePlot[0]);
        const QImage scale = picture(form->PictureHScale);
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(analog.isNull());
        EXPECT_EQ(rgb.width(), analog.width());
        EXPECT_EQ(rgb.copy(0, 0, analog.width(), analog.height()), analog);
        EXPECT_EQ(rgb.copy(0, analog.height(), scale.width(), scale.height()), scale);
        int top = analog.height() + scale.height();
        if (digital) {
            const QImage lower = picture(form->PicturePlot[1]);
            EXPECT_EQ(rgb.copy(0, top, lower.width(), lower.height()), lower);
            top += lower.height();
        }
        ASSERT_LT(top, rgb.height()) << "the plot area's last rows stay blank";
        QImage blank(rgb.width(), rgb.height() - top, QImage::Format_RGB32);
        blank.fill(Qt::white);
        EXPECT_EQ(rgb.copy(0, top, rgb.width(), rgb.height() - top), blank);
    }
    std::string bytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The same on a screen of twice the pixels: this suite runs with Qt's scale
// factor 2.
struct PlotImageHighDpi : PlotImage
{
};

} // namespace

TEST_F(PlotImage, SaveBmpWritesTheStackedPictures)
{
    const std::string path = window.folder.file("Plot.bmp");
    dialogs.answerSave(path);
    form->mnuSaveBMP->trigger();

    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& ask = dialogs.last().file;
    EXPECT_EQ(ask.title, "Save BitMap Image");
    EXPECT_EQ(ask.fileName, "Sample.bmp");
    EXPECT_EQ(ask.defaultExtension, "bmp");
    EXPECT_EQ(ask.filter, "BitMap File (*.bmp)|*.bmp|All Files (*.*)|*.*");
    EXPECT_EQ(ask.filterIndex, 1);
    EXPECT_TRUE(ask.confirmOverwrite);
    EXPECT_TRUE(ask.pathMustExist);
    EXPECT_EQ(bytesOf(path).substr(0, 2), "BM");
    const QImage saved(QString::fromStdString(path), "BMP");
    expectStacked(saved, false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // With the digital area: its picture under the time scale; the file is
    // replaced.
    form->mnuShowDigitalPlots->trigger();
    ASSERT_TRUE(form->mnuShowDigitalPlots->isChecked());
    dialogs.answerSave(path);
    form->Save_Plot_As_Bitmap();
    expectStacked(QImage(QString::fromStdString(path), "BMP"), true);
    EXPECT_NE(QImage(QString::fromStdString(path), "BMP").convertToFormat(QImage::Format_RGB32),
              saved.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PlotImage, ClipboardHoldsTheSameImage)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    form->CommandCopy->click();
    const QImage copied = clipboard->image();
    expectStacked(copied, false);

    clipboard->clear();
    form->mnuCopyToClipBoard->trigger();
    EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32),
              copied.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(dialogs.shown().empty());
}

// Cancel: no file, no message. A failed save keeps the file that was there
// and says why; the pointer never stays an hourglass.
TEST_F(PlotImage, CancelAndFailedSave)
{
    form->mnuSaveBMP->trigger();
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const std::string path = window.folder.file("Kept.bmp");
    std::ofstream(path) << "old";
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    dialogs.clear();
    dialogs.answerSave(path);
    form->Save_Plot_As_Bitmap();
    EXPECT_EQ(bytesOf(path), "old");
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0], "There was an error trying to save the File.\r\n"
                                         "Error number: 70\r\n"
                                         "Error description: Permission denied\r\n"
                                         "Error Source: Quelvor32");
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// On a screen of twice the pixels the plot's pictures are drawn with the
// screen's pixels, their text at that resolution rather than blown up, and
// the saved bitmap holds them as they are.
TEST_F(PlotImageHighDpi, PicturesAreDrawnWithTheScreensPixels)
{
    const double ratio = form->devicePixelRatioF();
    ASSERT_EQ(ratio, 2);
    for (common::ui::SurfaceWidget* w : {form->PicturePlot[0], form->PictureHScale}) {
        const QImage& image = w->surface().image();
        EXPECT_EQ(image.devicePixelRatio(), ratio);
        EXPECT_EQ(image.size(), w->size() * ratio);
    }
    // The time scale's numbers and the channels' names beside the traces.
    EXPECT_GT(testsupport::finerThanDoubled(picture(form->PictureHScale),
                                            picture(form->PictureHScale).rect()),
              50);
    const QImage analog = picture(form->PicturePlot[0]);
    EXPECT_GT(testsupport::finerThanDoubled(analog, QRect(0, 0, 60, analog.height())), 50);

    const std::string path = window.folder.file("Plot.bmp");
    dialogs.answerSave(path);
    form->mnuSaveBMP->trigger();
    expectStacked(QImage(QString::fromStdString(path), "BMP"), false);
}

// On a screen of twice the pixels each analog trace is one unbroken line: the
// secondary record's magenta trace in every band is one patch of touching
// pixels, not pieces with a pixel's gap where its segments meet.
TEST_F(PlotImageHighDpi, EachTraceIsUnbroken)
{
    form->close();
    form = testsupport::openSampleMainWindow(window, dialogs, {"Ref.krv", "Sec.krv"});
    form->CommandPlot_Click();
    ASSERT_EQ(form->devicePixelRatioF(), 2);
    const QImage image = picture(form->PicturePlot[0]);
    // Left of the header's lines, which are in magenta too, and of the
    // black end marks drawn over the traces' last pixels.
    const auto& records = form->session().records();
    const double end =
        records.SampleTimeAxis[static_cast<std::size_t>(form->session().display().PlotEndSample)];
    const int right = static_cast<int>(2 * (form->PicturePlot[0]->surface().toDeviceX(end) - 16));
    ASSERT_LT(right, image.width());
    const int patches =
        testsupport::touchingPatches(image, QRect(0, 0, right + 1, image.height()), [](QRgb c) {
            const QColor q = QColor::fromRgb(c);
            return q.red() > 180 && q.blue() > 180 && q.green() < 120;
        });
    EXPECT_EQ(patches, form->session().display().AnalogPlotCount);
}
