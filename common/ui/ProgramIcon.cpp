/*
 * Paints each program's icon from vector shapes. programIcon calls drawn once per size; drawn
 * fills a rounded square with programIconColor and strokes one sign over it. Coordinates are
 * fractions of the side length s, so a sign keeps its proportions at each size.
 */
#include "common/ui/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace common::ui {

namespace {

// A record's trace: a sine whose swing grows at the fault.
void drawWave(QPainter& p, double s)
{
    QPainterPath path;
    // Draws four periods of 16 steps each, from x = 0.12 s to 0.88 s. The swing changes at i = 28,
    // where the sine is -1: y jumps from about 0.59 s to 0.8 s, which makes the break visible.
    for (int i = 0; i <= 64; ++i) {
        const double x = s * (0.12 + 0.76 * i / 64.0);
        const double swing = i < 28 ? 0.10 : 0.30;
        const double y = s * (0.5 - swing * std::sin(2 * std::numbers::pi * i / 16.0));
        if (i == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    p.drawPath(path);
}

// A settings sheet: three slider rows at different values.
void drawSliders(QPainter& p, double s)
{
    const double rows[] = {0.3, 0.5, 0.7};
    // Knob positions along the rows, paired by index with the heights above; they must stay
    // between the line ends 0.18 and 0.82.
    const double knobs[] = {0.65, 0.35, 0.55};
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(s * 0.18, s * rows[i]), QPointF(s * 0.82, s * rows[i]));
        p.drawEllipse(QPointF(s * knobs[i], s * rows[i]), s * 0.07, s * 0.07);
    }
}

// A logic gate: an AND with two inputs and its output.
void drawGate(QPainter& p, double s)
{
    QPainterPath body;
    body.moveTo(s * 0.32, s * 0.28);
    body.lineTo(s * 0.50, s * 0.28);
    // Starts at the top of the circle (90 degrees) and sweeps clockwise to its bottom, bulging
    // right to x = 0.72 s, where the output line begins.
    body.arcTo(QRectF(s * 0.28, s * 0.28, s * 0.44, s * 0.44), 90, -180);
    body.lineTo(s * 0.32, s * 0.72);
    body.closeSubpath();
    p.drawPath(body);
    p.drawLine(QPointF(s * 0.12, s * 0.40), QPointF(s * 0.32, s * 0.40));
    p.drawLine(QPointF(s * 0.12, s * 0.60), QPointF(s * 0.32, s * 0.60));
    p.drawLine(QPointF(s * 0.72, s * 0.50), QPointF(s * 0.88, s * 0.50));
}

QPixmap drawn(SuiteProgram program, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content; the area outside the rounded corners must be
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(programIconColor(program));
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.15, s * 0.15);
    // At 16 pixels the width would be 0.96, so it is raised to 1; at 32 it is 1.92.
    QPen pen(QColor(255, 255, 255), std::max(1.0, s * 0.06));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    // Wave and gate are outlines; a brush left set would fill their paths. Only the slider knobs
    // get one again.
    p.setBrush(Qt::NoBrush);
    switch (program) {
    case SuiteProgram::Quelvor32:
        drawWave(p, s);
        break;
    case SuiteProgram::Dandrix32:
        p.setBrush(QColor(255, 255, 255));
        drawSliders(p, s);
        break;
    case SuiteProgram::Tembrak32:
        drawGate(p, s);
        break;
    }
    return pixmap;
}

} // namespace

QColor programIconColor(SuiteProgram program)
{
    switch (program) {
    case SuiteProgram::Quelvor32:
        return QColor(22, 64, 140);
    case SuiteProgram::Dandrix32:
        return QColor(20, 110, 60);
    case SuiteProgram::Tembrak32:
        return QColor(140, 30, 40);
    }
    return QColor(0, 0, 0);
}

QIcon programIcon(SuiteProgram program)
{
    QIcon icon;
    // Each size is drawn afresh, not scaled, so the minimum stroke width takes effect on the small
    // ones.
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(drawn(program, size));
    return icon;
}

} // namespace common::ui
