#pragma once

class QPlainTextEdit;
class QPrinter;

namespace qv {

// Prints the day view's text: the whole text, page by page, inside half-inch margins, in the
// view's font, tab stops and text colour, with nothing added (no header, no footer, no page
// numbers). Lines too long for the paper wrap onto the next line.
class DayPrinter {
public:
    static constexpr double kMarginInches = 0.5;

    // Sets the printer's margins and prints on it; the printer's page range is honoured.
    static void Print(const QPlainTextEdit& view, QPrinter& printer);
};

} // namespace qv
