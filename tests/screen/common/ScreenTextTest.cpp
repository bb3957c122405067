// The screen check itself (support/ScreenText.h), on small windows of known
// faults under the window manager: each fault is told, and a window whose
// texts all show whole (captions, frame titles, a wrapped tick box, boxes,
// lists, drawn text) gives no finding.

#include "common/ui/SurfaceWidget.h"

#include "support/ScreenText.h"
#include "support/Settle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ScreenText : ::testing::Test
{
    void SetUp() override
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs a display with a window manager (tools/xvfb-screen.sh)";
    }
    static std::unique_ptr<QWidget> window(const QString& title, QSize size = {300, 200})
    {
        auto w = std::make_unique<QWidget>();
        w->setWindowTitle(title);
        w->setGeometry(QRect(QPoint(40, 60), size));
        return w;
    }
    static std::string findings(QWidget& w, const std::vector<testsupport::DrawnText>& drawn = {})
    {
        w.show();
        testsupport::settle();
        std::string all;
        for (const std::string& f : testsupport::screenCutTexts(
                 w, [&] { return testsupport::screentext::steadyScreen(w); }, drawn))
            all += f + "\n";
        return all;
    }
    static bool has(const std::string& all, const std::string& part)
    {
        return all.find(part) != std::string::npos;
    }
};

TEST_F(ScreenText, AWindowWhoseTextsShowWholeGivesNoFinding)
{
    auto w = window("Whole", {360, 300});
    auto* label = new QLabel("Ref. File: r91asc960.dat at 60 Hz", w.get());
    label->setGeometry(10, 10, 300, 20);
    auto* frame = new QGroupBox("Analog Settings", w.get());
    frame->setGeometry(10, 40, 340, 90);
    auto* check = new QCheckBox("Use Relay's Phasor Values", frame);
    check->setGeometry(10, 25, 200, 22);
    auto* option = new QRadioButton("Delta", frame);
    option->setGeometry(10, 55, 100, 22);
    auto* edit = new QLineEdit("552810 / 1139417", frame);
    edit->setGeometry(200, 55, 130, 24);
    auto* button = new QPushButton("&Close", w.get());
    button->setGeometry(10, 140, 100, 28);
    auto* disabled = new QPushButton("Zoom Out", w.get());
    disabled->setGeometry(120, 140, 100, 28);
    disabled->setEnabled(false);
    auto* list = new QComboBox(w.get());
    list->addItems({"Grp 1", "Grp 2"});
    list->setGeometry(230, 140, 100, 28);
    auto* rows = new QListWidget(w.get());
    rows->addItems({"* 0  ACTIVE_GROUP", "* 0  LINE_NAME", "* 0  BAY_NAME"});
    rows->setCurrentRow(1);
    rows->setGeometry(10, 180, 200, 80);
    auto* picture = new common::ui::SurfaceWidget(w.get());
    picture->setGeometry(220, 180, 130, 80);
    picture->surface().resize(130, 80);
    const auto drawn = testsupport::drawnTexts(*picture, [](common::DrawingSurface& s) {
        s.setScaleMode(common::ScaleMode::Pixels);
        s.cls();
        s.setCurrentX(5);
        s.setCurrentY(5);
        s.print("VScale =  40.67 V");
    });
    auto& s = picture->surface();
    s.setScaleMode(common::ScaleMode::Pixels);
    s.cls();
    s.setCurrentX(5);
    s.setCurrentY(5);
    s.print("VScale =  40.67 V");
    EXPECT_EQ(findings(*w, drawn), "");
}

// Each fault where it lies, and nothing else: a caption wider than its
// label, a read-out box too narrow that shows the end of its value, a grey
// caption on grey, a control below the window's client area, a picture's
// text overdrawn and one drawn past its picture's edge (each where it lies
// and as the screen shows it).
TEST_F(ScreenText, EachFaultIsTold)
{
    auto w = window("Faults", {300, 230});
    auto* cut = new QLabel("Ref. File: r91asc960.dat at 60 Hz", w.get());
    cut->setGeometry(10, 10, 120, 20);
    auto* box = new QLineEdit(w.get());
    box->setGeometry(10, 40, 60, 24);
    box->setText("552810 / 1139417");
    auto* faint = new QCheckBox("Vs", w.get());
    faint->setGeometry(10, 70, 80, 22);
    faint->setStyleSheet("QCheckBox { color: #b4b4b4; background: #c0c0c0; }");
    auto* below = new QLabel("Scroll step", w.get());
    below->setGeometry(10, 220, 100, 20);
    auto* picture = new common::ui::SurfaceWidget(w.get());
    picture->setGeometry(150, 40, 120, 60);
    picture->surface().resize(120, 60);
    auto draw = [](common::DrawingSurface& s) {
        s.setScaleMode(common::ScaleMode::Pixels);
        s.cls();
        s.setCurrentX(5);
        s.setCurrentY(5);
        s.print("IP TX N");
        s.setCurrentX(60);
        s.print("Springfield Division");
    };
    const auto drawn = testsupport::drawnTexts(*picture, draw);
    draw(picture->surface());
    // A trace over the channel's name.
    picture->surface().setDrawWidth(3);
    picture->surface().line(0, 10, 60, 10);
    picture->surface().line(0, 14, 60, 14);
    const std::string all = findings(*w, drawn);
    EXPECT_TRUE(has(all, "Faults: QLabel 'Ref. File: r91asc960.dat at 60 Hz' lies outside its "
                         "control"))
        << all;
    EXPECT_TRUE(has(all, "Faults: QLabel 'Ref. File: r91asc960.dat at 60 Hz' shows on the screen "
                         "in"))
        << all;
    EXPECT_TRUE(has(all, "Faults: QLineEdit '552810 / 1139417' shows on the screen in")) << all;
    EXPECT_TRUE(has(all, "Faults: QCheckBox 'Vs' is ")) << all;
    EXPECT_TRUE(has(all, "Faults: QLabel 'Scroll step' lies outside the window's client area"))
        << all;
    EXPECT_TRUE(has(all, "drawn 'IP TX N' is drawn over on the screen")) << all;
    EXPECT_TRUE(has(all, "drawn 'Springfield Division' lies outside its control")) << all;
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 10) << all;
}

// A window partly off the screen, and a caption under a window kept on top.
TEST_F(ScreenText, OffTheScreenAndCoveredAreTold)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    auto w = window("Beyond");
    w->move(screen.right() - 150, 100);
    auto* label = new QLabel("Protection Systems Division", w.get());
    label->setGeometry(10, 10, 250, 20);
    std::string all = findings(*w);
    EXPECT_TRUE(has(all, "Beyond: its frame ")) << all;
    EXPECT_TRUE(has(all, "Beyond: QLabel 'Protection Systems Division' lies off the screen"))
        << all;
    w->move(40, 60);
    auto over = window("On top", {200, 80});
    over->setWindowFlag(Qt::WindowStaysOnTopHint);
    over->move(w->geometry().topLeft() + QPoint(60, 0));
    over->show();
    testsupport::settle();
    all = findings(*w);
    EXPECT_TRUE(has(all, "Beyond: QLabel 'Protection Systems Division' shows on the screen in"))
        << all;
    EXPECT_TRUE(has(all, "covered by the window On top")) << all;
}

} // namespace
