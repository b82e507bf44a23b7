/*
 * Turns Qt format strings into Windows picture strings: Split cuts a format into letter runs and
 * literal pieces, each converter edits those pieces, and Joined glues them back, trims surrounding
 * whitespace and returns UTF-8. The date converter only widens years; the time converter drops
 * zone and millisecond runs with their punctuation and rewrites the hour and day-half letters.
 */
#include "qt_date_pictures.h"

#include <vector>

namespace win::datetime {
namespace {

constexpr char16_t kQuote = u'\'';

// A run of one letter ("yyyy"), or literal text kept as written, quotes included (Qt and
// Windows quote literals alike).
struct Piece {
    char16_t letter = 0;  // 0 for literal text
    int count = 0;
    QString literal;
};

std::vector<Piece> Split(const QString &format)
{
    std::vector<Piece> pieces;
    // Appends to the last piece when it is literal, so neighbouring punctuation and quoted runs
    // form one piece; the time converter relies on this to drop a whole separator at once.
    auto literal = [&]() -> QString & {
        if (pieces.empty() || pieces.back().letter) pieces.push_back({});
        return pieces.back().literal;
    };
    for (qsizetype i = 0; i < format.size();) {
        const char16_t c = format[i].unicode();
        if (c == kQuote) {
            const qsizetype end = format.indexOf(QChar(kQuote), i + 1);
            // An unclosed quote takes the rest of the format as literal text.
            const qsizetype stop = end < 0 ? format.size() : end + 1;
            literal() += format.mid(i, stop - i);
            i = stop;
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            qsizetype end = i;
            // Counts a run of one letter: "hhmm" gives an h piece with count 2, then an m piece
            // with count 2.
            while (end < format.size() && format[end].unicode() == c)
                ++end;
            pieces.push_back({c, static_cast<int>(end - i), {}});
            i = end;
        } else {
            literal() += QChar(c);
            ++i;
        }
    }
    return pieces;
}

bool IsDayHalf(const Piece &piece) { return piece.letter == u'a' || piece.letter == u'A'; }

std::string Joined(const std::vector<Piece> &pieces)
{
    QString out;
    for (const Piece &piece : pieces) {
        out += piece.letter ? QString(piece.count, QChar(piece.letter)) : piece.literal;
    }
    return out.trimmed().toStdString();
}

}  // namespace

std::string WindowsDatePicture(const QString &qtFormat)
{
    std::vector<Piece> pieces = Split(qtFormat);
    for (Piece &piece : pieces) {
        // Any year run becomes four letters: "dd.MM.yy" gives "dd.MM.yyyy".
        if (piece.letter == u'y') piece.count = 4;
    }
    return Joined(pieces);
}

std::string WindowsTimePicture(const QString &qtFormat)
{
    const std::vector<Piece> pieces = Split(qtFormat);
    // Any 'a' or 'A' run means a 12-hour clock; without one, 'h' becomes 'H' below.
    bool twelveHour = false;
    for (const Piece &piece : pieces)
        twelveHour = twelveHour || IsDayHalf(piece);
    std::vector<Piece> out;
    bool afterDropped = false;
    for (const Piece &piece : pieces) {
        if (piece.letter == u't' || piece.letter == u'z') {
            // The time zone and milliseconds go, with the separator or bracket before them
            // ("HH:mm:ss (t)") and the bracket that closes after them.
            if (!out.empty() && !out.back().letter) out.pop_back();
            afterDropped = true;
            continue;
        }
        if (piece.letter == u'P' || piece.letter == u'p') continue;  // the rest of "AP"
        Piece kept = piece;
        // Only the literal right after a dropped run loses its leading ')': "HH:mm:ss (t)" drops "
        // (" with t, then ")" shrinks to empty, giving "HH:mm:ss".
        if (afterDropped && !kept.letter) {
            while (kept.literal.startsWith(u')'))
                kept.literal.remove(0, 1);
        }
        afterDropped = false;
        if (IsDayHalf(piece)) {
            // Qt's "AP" splits into an A run and a P run; A becomes "tt" and P was skipped above,
            // so "h:mm:ss AP" gives "h:mm:ss tt".
            kept = {u't', 2, {}};
        } else if (piece.letter == u'h' && !twelveHour) {
            kept.letter = u'H';
        }
        out.push_back(kept);
    }
    return Joined(out);
}

}  // namespace win::datetime
