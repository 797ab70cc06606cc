#include "store/text_collation.h"

#include <QString>
#include <QStringDecoder>
#include <algorithm>

namespace quil {

namespace {

// Case folded by Turkish rules: I pairs with ı and İ with i, so "ISTANBUL" is not
// "istanbul"; the accented letters stay letters of their own (ç is not c).
QChar fold(QChar c)
{
    switch (c.unicode()) {
    case 'I':
        return QChar(0x0131); // ı
    case 0x0130:              // İ
        return QChar('i');
    default:
        return c.toCaseFolded();
    }
}

// Where a folded character sorts: by its code, except that the Turkish letters follow
// the letter they are written from (c ç d, g ğ h, h ı i, o ö p, s ş t, u ü v), as
// the alphabet and the Turkish collations of the servers have them.
char32_t weight(QChar folded)
{
    switch (folded.unicode()) {
    case 0x00E7: // ç
        return 'c' * 4 + 1;
    case 0x011F: // ğ
        return 'g' * 4 + 1;
    case 0x0131: // ı
        return 'h' * 4 + 1;
    case 0x00F6: // ö
        return 'o' * 4 + 1;
    case 0x015F: // ş
        return 's' * 4 + 1;
    case 0x00FC: // ü
        return 'u' * 4 + 1;
    default:
        return char32_t(folded.unicode()) * 4;
    }
}

// UTF-8 read as it is: QString::fromUtf8 drops a leading U+FEFF as a byte order mark,
// which would make "\ufeffb" equal "b" here and not where UTF-16 texts are compared.
QString from_utf8(QByteArrayView bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decode(bytes);
}

QStringView without_trailing_blanks(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QChar(' '))
        --n;
    return text.first(n);
}

} // namespace

int compare_text(QStringView a, QStringView b)
{
    a = without_trailing_blanks(a);
    b = without_trailing_blanks(b);
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t x = weight(fold(a[i]));
        const char32_t y = weight(fold(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QString collation_key(QStringView text)
{
    QString key = without_trailing_blanks(text).toString();
    for (QChar& c : key)
        c = fold(c);
    return key;
}

int compare_text_utf8(QByteArrayView a, QByteArrayView b)
{
    while (!a.isEmpty() && a.back() == ' ')
        a.chop(1);
    while (!b.isEmpty() && b.back() == ' ')
        b.chop(1);
    // ASCII other than I (which folds to ı) folds to one UTF-16 unit that sorts by
    // its code; from the first other byte on, the rest is compared as UTF-16.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80 || x == 'I' || y == 'I')
            return compare_text(from_utf8(a.sliced(i)), from_utf8(b.sliced(i)));
        const int fx = x >= 'A' && x <= 'Z' ? x + ('a' - 'A') : x;
        const int fy = y >= 'A' && y <= 'Z' ? y + ('a' - 'A') : y;
        if (fx != fy)
            return fx < fy ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return compare_text(from_utf8(a.sliced(n)), from_utf8(b.sliced(n)));
}

// The database's own encoding, so that SQLite never converts the texts of an
// index lookup to UTF-16 first.
int sqlite_collate_utf8(void*, int len_a, const void* a, int len_b, const void* b)
{
    return compare_text_utf8(QByteArrayView(static_cast<const char*>(a), len_a),
                             QByteArrayView(static_cast<const char*>(b), len_b));
}

int sqlite_collate_utf16(void*, int len_a, const void* a, int len_b, const void* b)
{
    return compare_text(QStringView(static_cast<const char16_t*>(a), len_a / 2),
                        QStringView(static_cast<const char16_t*>(b), len_b / 2));
}

} // namespace quil
