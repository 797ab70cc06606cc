/*
 * Encodes text to, and decodes it from, a single-byte printer code page using tables built once
 * per code page. The constructor asks iconv for each byte from 32 to 255 on its own, keeps bytes
 * below 32 as themselves, and inverts the result into a table from BMP code point to byte.
 * `encode` tries the direct byte first, then the character's base letter, then a plain look-alike,
 * then "?", so each character becomes exactly one byte. `named` hands out one shared instance per
 * name under a mutex.
 */
#include "printing/code_page.h"

#include "core/error.h"

#include <QList>

#include <cerrno>
#include <iconv.h>
#include <map>
#include <mutex>

namespace quil {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Letters and signs that have no decomposition but an obvious plain look-alike.
char32_t look_alike(char32_t c)
{
    // Returns 0 for "no look-alike"; `byte_for` skips a zero candidate.
    switch (c) {
    case 0x0110:
        return U'D'; // Đ
    case 0x0111:
        return U'd'; // đ
    case 0x0126:
        return U'H'; // Ħ
    case 0x0127:
        return U'h'; // ħ
    case 0x0141:
        return U'L'; // Ł
    case 0x0142:
        return U'l'; // ł
    case 0x00D8:
        return U'O'; // Ø
    case 0x00F8:
        return U'o'; // ø
    case 0x0131:
        return U'i'; // ı
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212:
        return U'-';
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032:
        return U'\'';
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033:
        return U'"';
    case 0x2022:
        return U'*';
    case 0x00A0:
        return U' ';
    default:
        return 0;
    }
}

// The first character of a decomposition that is not a combining mark.
char32_t base_letter(char32_t c, QString::NormalizationForm form)
{
    // For example é (U+00E9) decomposes to e plus U+0301, giving 'e'. A character without a
    // decomposition yields itself first and so returns 0.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(form);
    for (const char32_t d : decomposed.toUcs4()) {
        if (QChar::category(d) != QChar::Mark_NonSpacing && QChar::category(d) != QChar::Mark_Enclosing)
            return d == c ? 0 : d;
    }
    return 0;
}

// What one byte means in the code page; kReplacement when undefined. Sets
// `multi_byte` when the byte only starts a longer sequence.
char32_t decode_byte(iconv_t cd, unsigned char byte, bool* multi_byte)
{
    // Resets the conversion state so that each byte is decoded from the initial state, not after
    // the previous byte.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    char* in_ptr = &in;
    size_t in_left = 1;
    char32_t out[4] = {};
    char* out_ptr = reinterpret_cast<char*>(out);
    size_t out_left = sizeof(out);
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
        // EINVAL means the input ended inside a sequence, so this byte only starts a multi-byte
        // character. Other errors just leave the byte undefined.
        if (errno == EINVAL)
            *multi_byte = true;
        return kReplacement;
    }
    // Less than four bytes of output means iconv produced no whole character.
    return sizeof(out) - out_left >= sizeof(char32_t) ? out[0] : kReplacement;
}

} // namespace

CodePage::CodePage(QString name) : name_(std::move(name)), from_bmp_(0x10000, -1)
{
    // Every byte is converted to UTF-32LE, which fills `char32_t` directly.
    iconv_t cd = iconv_open("UTF-32LE", name_.toLatin1().constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw OutputError(QStringLiteral("Unknown printer code page '%1' (quil.conf [printing] codepage)").arg(name_));
    bool multi_byte = false;
    for (int b = 0; b < 256; ++b)
        to_unicode_[b] = b < 32 ? char32_t(b) : decode_byte(cd, static_cast<unsigned char>(b), &multi_byte);
    iconv_close(cd);
    if (multi_byte)
        throw OutputError(QStringLiteral("Printer code page '%1' is not a single-byte code page").arg(name_));
    // The lowest byte wins where two bytes give the same character.
    for (int b = 255; b >= 0; --b)
        if (to_unicode_[b] < 0x10000 && to_unicode_[b] != kReplacement)
            from_bmp_[to_unicode_[b]] = static_cast<short>(b);
}

std::shared_ptr<const CodePage> CodePage::named(const QString& name)
{
    static std::mutex mutex;
    static std::map<QString, std::shared_ptr<const CodePage>> cache;
    const std::lock_guard lock(mutex);
    // " cp857" and "CP857" share one instance. The code page itself is built from the trimmed name
    // as written.
    const QString key = name.trimmed().toUpper();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, std::shared_ptr<const CodePage>(new CodePage(name.trimmed()))).first;
    return it->second;
}

// Characters above U+FFFF never have a byte.
int CodePage::lookup(char32_t c) const { return c < 0x10000 ? from_bmp_[c] : -1; }

char CodePage::byte_for(char32_t c) const
{
    // Tried in order: canonical base, compatibility base, look-alike. For example ł has no
    // decomposition, so only `look_alike` gives 'l'.
    for (char32_t candidate :
         {base_letter(c, QString::NormalizationForm_D), base_letter(c, QString::NormalizationForm_KD), look_alike(c)}) {
        if (candidate == 0)
            continue;
        if (const int byte = lookup(candidate); byte >= 0)
            return static_cast<char>(byte);
    }
    return '?';
}

QByteArray CodePage::encode(QStringView text) const
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // A character outside the BMP (or a lone surrogate) is one "?", never two.
    for (const char32_t c : text.toUcs4()) {
        const int direct = lookup(c);
        bytes.append(direct >= 0 ? static_cast<char>(direct) : byte_for(c));
    }
    return bytes;
}

QString CodePage::decode(QByteArrayView bytes) const
{
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes) {
        const char32_t c = to_unicode_[static_cast<unsigned char>(b)];
        // A value below 0x10000 fits in one UTF-16 unit. Anything else becomes U+FFFD, keeping one
        // character per byte.
        text.append(QChar(static_cast<char16_t>(c < 0x10000 ? c : kReplacement)));
    }
    return text;
}

} // namespace quil
