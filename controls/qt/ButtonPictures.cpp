/*
 * Draws the toolbar and calendar-picker button pictures as vector shapes, with colours taken from
 * the widget palette. Paint checks the picture, picks its inks for the look, and then splits into
 * two paths. Bar glyphs are drawn on a 24 by 24 grid scaled to fit the box, over a tinted
 * background. The month and year glyphs are drawn as chevrons on a push-button face sized to the
 * box. The painter state is saved and restored around every drawing, so callers get their painter
 * back as it was.
 */
#include "controls/qt/ButtonPictures.h"

#include "settings/qt/QtTranslation.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPolygonF>

namespace qv {

namespace {

using Glyph = ButtonPicture::Glyph;
using Look = ButtonPicture::Look;

// Relies on the enum order: every glyph from GoDate to Print is a bar glyph, and the glyphs after
// Print are the picker's chevrons.
bool IsBarGlyph(Glyph glyph) {
    return glyph >= Glyph::GoDate && glyph <= Glyph::Print;
}

// The colours one picture is drawn in, taken from the palette for its state.
struct Inks {
    QColor ink;    // outlines and symbols
    QColor paper;  // sheets of paper
    QColor accent; // the coloured parts
    QColor onAccent;
    QColor face; // button face
    QColor edge; // button border
};

// Only the disabled look uses the palette's Disabled group; Normal, Focused and Pressed all use
// Active.
Inks InksFor(const QPalette& palette, Look look) {
    const QPalette::ColorGroup group =
        look == Look::Disabled ? QPalette::Disabled : QPalette::Active;
    Inks inks{
        palette.color(group, QPalette::ButtonText), palette.color(group, QPalette::Base),
        palette.color(group, QPalette::Highlight),  palette.color(group, QPalette::HighlightedText),
        palette.color(group, QPalette::Button),     palette.color(group, QPalette::Mid)};
    if (look == Look::Disabled) {
        // Disabled pictures keep their shapes but lose their colour.
        inks.accent = inks.ink;
        // The accent becomes the faded outline colour, so a disabled coloured part reads as grey
        // on both light and dark palettes.
        inks.accent.setAlphaF(0.35f);
        inks.onAccent = inks.paper;
    }
    return inks;
}

// Round caps and joins keep short strokes and corners soft at small sizes.
QPen Outline(const QColor& colour, qreal width = 1.2) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The background behind a bar glyph: nothing normally, a tinted rounded square when focused
// or pressed (the way toolbar buttons light up).
void PaintBarBackground(QPainter& p, Look look, const Inks& inks) {
    // Normal and disabled bar glyphs have no background.
    if (look != Look::Focused && look != Look::Pressed)
        return;
    QColor fill = inks.accent;
    fill.setAlphaF(look == Look::Pressed ? 0.38f : 0.16f);
    QColor border = inks.accent;
    border.setAlphaF(look == Look::Pressed ? 0.95f : 0.75f);
    p.setPen(QPen(border, 1.0));
    p.setBrush(fill);
    // The half-unit inset puts the 1-unit border on whole grid cells, and the 23 by 23 size keeps
    // it inside the 24 grid.
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 4, 4);
}

void PaintGoDate(QPainter& p, const Inks& inks) {
    p.setPen(Outline(inks.ink, 1.0));
    p.setBrush(inks.accent);
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.setPen(QPen(inks.onAccent, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(7.5, 12), QPointF(15.5, 12));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(12, 8), QPointF(16, 12), QPointF(12, 16)}));
}

// The points describe a left-pointing arrow whose tip is at x 3.5.
void PaintArrow(QPainter& p, const Inks& inks, bool forward) {
    QPolygonF arrow({QPointF(3.5, 12), QPointF(11, 4.5), QPointF(11, 8.5), QPointF(20, 8.5),
                     QPointF(20, 15.5), QPointF(11, 15.5), QPointF(11, 19.5)});
    if (forward) {
        // Mirroring as x to 24 - x flips the arrow inside the grid: the tip moves from 3.5 to
        // 20.5.
        for (QPointF& point : arrow)
            point.setX(24 - point.x());
    }
    p.setPen(Outline(inks.ink, 1.1));
    p.setBrush(inks.accent);
    p.drawPolygon(arrow);
}

// A fold above zero cuts the top-right corner and draws the turned-down flap; a fold of zero gives
// a plain rectangle.
void PaintSheet(QPainter& p, const Inks& inks, const QRectF& sheet, qreal fold) {
    QPainterPath path;
    path.moveTo(sheet.left(), sheet.top());
    path.lineTo(sheet.right() - fold, sheet.top());
    path.lineTo(sheet.right(), sheet.top() + fold);
    path.lineTo(sheet.right(), sheet.bottom());
    path.lineTo(sheet.left(), sheet.bottom());
    path.closeSubpath();
    p.setPen(Outline(inks.ink));
    p.setBrush(inks.paper);
    p.drawPath(path);
    if (fold > 0) {
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(sheet.right() - fold, sheet.top()),
                                  QPointF(sheet.right() - fold, sheet.top() + fold),
                                  QPointF(sheet.right(), sheet.top() + fold)}));
    }
}

void PaintTextLines(QPainter& p, const Inks& inks, qreal left, qreal right, qreal top, int count) {
    QColor line = inks.ink;
    // Lines fade to 55% of the ink's own alpha, so a half-transparent ink gives fainter lines
    // still.
    line.setAlphaF(line.alphaF() * 0.55f);
    p.setPen(QPen(line, 1.0, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + 3 * i), QPointF(right, top + 3 * i));
}

void PaintNewEntry(QPainter& p, const Inks& inks) {
    PaintSheet(p, inks, QRectF(4.5, 2.5, 13, 18.5), 4);
    PaintTextLines(p, inks, 7, 13, 9.5, 3);
    // A pencil lying across the sheet, its point at the lower left.
    p.save();
    // The pencil is drawn upright around the origin after translate and rotate, and restore undoes
    // both so the later drawing is not turned.
    p.translate(15.5, 13.5);
    p.rotate(45);
    p.setPen(Outline(inks.ink, 1.0));
    p.setBrush(inks.accent);
    p.drawRect(QRectF(-1.9, -8, 3.8, 9.5));
    p.setBrush(inks.paper);
    p.drawPolygon(QPolygonF({QPointF(-1.9, 1.5), QPointF(1.9, 1.5), QPointF(0, 5.5)}));
    p.restore();
}

void PaintSendToFile(QPainter& p, const Inks& inks) {
    // A disk: body, metal shutter at the top, label below.
    QPainterPath body;
    body.moveTo(4, 3.5);
    body.lineTo(17, 3.5);
    body.lineTo(20.5, 7);
    body.lineTo(20.5, 20.5);
    body.lineTo(4, 20.5);
    body.closeSubpath();
    p.setPen(Outline(inks.ink));
    p.setBrush(inks.accent);
    p.drawPath(body);
    p.setBrush(inks.paper);
    // The shutter is drawn in paper colour on top of the body, and the filled ink slot inside it
    // is drawn without an outline.
    p.drawRect(QRectF(7.5, 3.5, 8, 5.5));
    p.setBrush(inks.ink);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(12.5, 4.5, 2, 3.5));
    p.setPen(Outline(inks.ink));
    p.setBrush(inks.paper);
    p.drawRect(QRectF(6.5, 12.5, 11.5, 8));
    PaintTextLines(p, inks, 8.5, 16, 15, 2);
}

void PaintCalendar(QPainter& p, const Inks& inks) {
    const QRectF page(3.5, 5, 17, 15.5);
    p.setPen(Outline(inks.ink));
    p.setBrush(inks.paper);
    p.drawRoundedRect(page, 1.5, 1.5);
    p.setBrush(inks.accent);
    p.drawRect(QRectF(page.left(), page.top(), page.width(), 4));
    p.setPen(QPen(inks.ink, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 3), QPointF(8, 7));
    p.drawLine(QPointF(16, 3), QPointF(16, 7));
    p.setPen(Qt::NoPen);
    QColor day = inks.ink;
    day.setAlphaF(day.alphaF() * 0.6f);
    // A grid of 3 rows by 4 day cells; the cell at row 1, column 2 is filled with the accent as
    // the picked day.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool picked = row == 1 && column == 2;
            p.setBrush(picked ? inks.accent : day);
            p.drawRect(QRectF(5.5 + column * 3.6, 11 + row * 3, 2.2, 2));
        }
    }
}

void PaintPrint(QPainter& p, const Inks& inks) {
    // The sheet at the top is drawn before the printer body so the body covers its lower part; the
    // sheet coming out is drawn after, on top.
    PaintSheet(p, inks, QRectF(7, 2.5, 10, 8), 0);
    p.setPen(Outline(inks.ink));
    p.setBrush(inks.face);
    p.drawRoundedRect(QRectF(3, 8.5, 18, 9), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(inks.accent);
    p.drawEllipse(QPointF(17.5, 11.5), 1.2, 1.2);
    PaintSheet(p, inks, QRectF(7, 13.5, 10, 8), 0);
    PaintTextLines(p, inks, 9, 15, 16.5, 2);
}

// The row of chevrons is centred in the box. For count 2: width = 5.5 + 5.5 = 11, so the tips sit
// at centre - 5.5 and centre, and the backs at centre and centre + 5.5.
void PaintChevrons(QPainter& p, const Inks& inks, const QRectF& box, bool forward, int count) {
    const qreal height = 11;
    const qreal depth = 5.5;
    const qreal gap = 5.5;
    // For count 1 the width is just the depth, 5.5, which puts the tip at centre - 2.75.
    const qreal width = depth + gap * (count - 1);
    const QPointF centre = box.center();
    p.setPen(QPen(inks.ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        // Chevron i, its point towards the direction of the move.
        const qreal tipX = centre.x() - width / 2 + gap * i;
        QPolygonF chevron({QPointF(tipX + depth, centre.y() - height / 2),
                           QPointF(tipX, centre.y()),
                           QPointF(tipX + depth, centre.y() + height / 2)});
        // Forward chevrons are mirrored around the box centre, so the single and double rows stay
        // centred when they are flipped.
        if (forward) {
            for (QPointF& point : chevron)
                point.setX(2 * centre.x() - point.x());
        }
        p.drawPolyline(chevron);
    }
}

// A push button's face behind the calendar picker's chevrons.
void PaintDialogButton(QPainter& p, const QRectF& box, Look look, const Inks& inks) {
    const QRectF face = box.adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = inks.face;
    if (look == Look::Pressed) {
        // A quarter of the accent mixed into the face: visible on light and dark faces alike.
        const QColor accent = inks.accent;
        // A weighted mix of 75% face and 25% accent, channel by channel; the result is always
        // opaque.
        fill = QColor::fromRgbF(fill.redF() * 0.75f + accent.redF() * 0.25f,
                                fill.greenF() * 0.75f + accent.greenF() * 0.25f,
                                fill.blueF() * 0.75f + accent.blueF() * 0.25f);
    }
    QColor border = inks.edge;
    qreal borderWidth = 1.0;
    if (look == Look::Focused || look == Look::Pressed) {
        border = inks.accent;
        borderWidth = 1.5;
    }
    p.setPen(QPen(border, borderWidth));
    p.setBrush(fill);
    // Insetting by half the border width keeps the whole stroke inside the face, so the 1.5-unit
    // focus border is not clipped at the box edge.
    p.drawRoundedRect(
        face.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2), 3, 3);
}

} // namespace

// Both checks rely on enum order: a glyph from GoDate to YearForward and a look from Normal to
// Disabled; anything outside these ranges is not drawn.
bool ButtonPictures::Exists(const ButtonPicture& picture) {
    return picture.glyph >= Glyph::GoDate && picture.glyph <= Glyph::YearForward &&
           picture.look >= Look::Normal && picture.look <= Look::Disabled;
}

void ButtonPictures::Paint(const ButtonPicture& picture, QPainter& painter, const QRect& box,
                           const QPalette& palette) {
    // An empty box would give a zero scale on the bar path, so it is skipped along with unknown
    // pictures.
    if (!Exists(picture) || box.isEmpty())
        return;
    const Inks inks = InksFor(palette, picture.look);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // This opacity comes on top of the faded disabled inks, so a disabled picture is dimmed twice.
    if (picture.look == Look::Disabled)
        painter.setOpacity(0.5);
    painter.translate(box.topLeft());
    if (IsBarGlyph(picture.glyph)) {
        // One grid unit becomes box.width() / 24 pixels across; a 48-pixel box draws every shape
        // twice as large.
        painter.scale(box.width() / 24.0, box.height() / 24.0);
        PaintBarBackground(painter, picture.look, inks);
        // The pressed shift is applied after the background, so only the glyph moves and the lit
        // square stays in place.
        if (picture.look == Look::Pressed)
            painter.translate(0.5, 0.5);
        switch (picture.glyph) {
        case Glyph::GoDate:
            PaintGoDate(painter, inks);
            break;
        case Glyph::NewEntry:
            PaintNewEntry(painter, inks);
            break;
        case Glyph::PreviousDate:
            PaintArrow(painter, inks, false);
            break;
        case Glyph::NextDate:
            PaintArrow(painter, inks, true);
            break;
        case Glyph::SendToFile:
            PaintSendToFile(painter, inks);
            break;
        case Glyph::Calendar:
            PaintCalendar(painter, inks);
            break;
        case Glyph::Print:
            PaintPrint(painter, inks);
            break;
        default:
            break;
        }
    } else {
        const QRectF area(0, 0, box.width(), box.height());
        PaintDialogButton(painter, area, picture.look, inks);
        // The face stays still while the pressed chevrons move half a unit right and one unit
        // down.
        const QRectF glyphArea = picture.look == Look::Pressed ? area.translated(0.5, 1) : area;
        const bool forward =
            picture.glyph == Glyph::MonthForward || picture.glyph == Glyph::YearForward;
        // Year glyphs get two chevrons and month glyphs one.
        const int count =
            picture.glyph == Glyph::YearBack || picture.glyph == Glyph::YearForward ? 2 : 1;
        PaintChevrons(painter, inks, glyphArea, forward, count);
    }
    painter.restore();
}

// Only the navigation glyphs point along the row; the sheet, disk, calendar and printer pictures
// do not.
bool ButtonPictures::PointsAlongTheRow(ButtonPicture::Glyph glyph) {
    switch (glyph) {
    case Glyph::GoDate:
    case Glyph::PreviousDate:
    case Glyph::NextDate:
    case Glyph::YearBack:
    case Glyph::MonthBack:
    case Glyph::MonthForward:
    case Glyph::YearForward:
        return true;
    default:
        return false;
    }
}

QString ButtonPictures::ToolTip(ButtonPicture::Glyph glyph) {
    switch (glyph) {
    case Glyph::GoDate:
        return QtTr("Show the date typed in the fields (Enter)");
    case Glyph::NewEntry:
        return QtTr("New entry, or edit the selected entry (Alt+E)");
    case Glyph::PreviousDate:
        return QtTr("Go to the previous date");
    case Glyph::NextDate:
        return QtTr("Go to the next date");
    case Glyph::SendToFile:
        return QtTr("Save this day's text to a file (Ctrl+S)");
    case Glyph::Calendar:
        return QtTr("Show the calendar (Alt+C)");
    case Glyph::Print:
        return QtTr("Print this day (P in the day text)");
    case Glyph::YearBack:
        return QtTr("One year back");
    case Glyph::MonthBack:
        return QtTr("One month back");
    case Glyph::MonthForward:
        return QtTr("One month forward");
    case Glyph::YearForward:
        return QtTr("One year forward");
    }
    // Reached only for a value outside the enum, which gets an empty tool tip.
    return QString();
}

} // namespace qv
