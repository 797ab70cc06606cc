#include "printing/print_channel.h"

#include "core/clock.h"
#include "core/error.h"
#include "printing/code_page.h"
#include "printing/printer_port.h"
#include "terminal/terminal.h"

#include <QFile>

#include <future>
#include <set>

namespace quil {

namespace {

constexpr std::chrono::microseconds kPrintPause{259200}; // three millionths of a day
constexpr int kDefaultTimeoutSeconds = 3;

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
const QByteArray kPageChangeMarker = QByteArrayLiteral("0x030");
const QString kPageChangeMessage = QStringLiteral(" ONCE YAZICIYA YENI KAGIT TAKINIZ SONRA OK TUSUNA BASINIZ ");

QByteArray spool_content(const PrintJob& job, const CodePage& code_page)
{
    QByteArray content;
    for (const QString& line : job)
        content += code_page.encode(line) + kLineEnd;
    return content;
}

void write_spool_file(const QString& name, const QByteArray& content)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size() ||
        !file.flush())
        throw OutputError(QStringLiteral("Cannot write the spool file %1: %2").arg(name, file.errorString()));
}

QByteArray read_spool_file(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw OutputError(QStringLiteral("Cannot read the spool file %1: %2").arg(name, file.errorString()));
    return file.readAll();
}

// Lines end at CR LF, at a lone CR and at a lone LF; a last line without an end
// still counts.
QList<QByteArray> split_lines(const QByteArray& content)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(content.mid(start, i - start));
        if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < content.size())
        lines.append(content.mid(start));
    return lines;
}

// How often the screen repaints while a print waits.
constexpr std::chrono::milliseconds kRepaintInterval{15};

// Runs a step that may wait (a printer that does not answer, a print pause) on a
// helper thread, so that the screen keeps painting meanwhile; returns what the
// step returned and passes on what it threw. The steps touch nothing the screen
// reads.
template <typename Step> auto while_screen_waits(Ui& ui, Step step)
{
    auto done = std::async(std::launch::async, std::move(step));
    while (done.wait_for(kRepaintInterval) != std::future_status::ready)
        ui.keep_painting();
    return done.get();
}

// Runs a step on a printer: while the screen waits when the printer can keep it
// waiting, else at once (a plain file: no helper thread for a step that never waits).
template <typename Step> auto printer_step(Ui& ui, const PrinterTarget& target, Step step)
{
    return printer_may_wait(target) ? while_screen_waits(ui, std::move(step)) : step();
}

std::chrono::seconds printer_timeout(const Settings& settings)
{
    return std::chrono::seconds(settings.printer_timeout > 0 ? settings.printer_timeout : kDefaultTimeoutSeconds);
}

PrinterBatch::Opening open_printer(const PrinterTarget& target, std::chrono::milliseconds timeout)
{
    PrinterBatch::Opening opening;
    opening.port = open_printer_port(target, timeout, &opening.error);
    return opening;
}

// Writes lines [first, end), each followed by CR LF, in one write; returns the
// index of the first line the printer did not take whole, or `end`.
qsizetype write_lines(PrinterPort& port, const QList<QByteArray>& lines, qsizetype first, qsizetype end)
{
    qsizetype size = 0;
    for (qsizetype i = first; i < end; ++i)
        size += lines[i].size() + kLineEnd.size();
    QByteArray bytes;
    bytes.reserve(size);
    for (qsizetype i = first; i < end; ++i)
        bytes.append(lines[i]).append(kLineEnd);
    if (port.write(bytes))
        return end;
    qsizetype line = first;
    for (qsizetype taken = port.accepted(); line < end; ++line) {
        taken -= lines[line].size() + kLineEnd.size();
        if (taken < 0)
            break;
    }
    return line;
}

QString describe_printer(const QString& name, const QString& path)
{
    const QString quoted = '"' + name + '"';
    return path == name ? quoted : quoted + QStringLiteral(" (") + path + ')';
}

} // namespace

QString control(std::initializer_list<int> bytes)
{
    QString line;
    for (int b : bytes)
        line += QChar(b);
    return line;
}

QString turkish_to_ascii(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        switch (c.unicode()) {
        case 0x00C7:
            c = u'C';
            break; // Ç
        case 0x00D6:
            c = u'O';
            break; // Ö
        case 0x00DC:
            c = u'U';
            break; // Ü
        case 0x00E7:
            c = u'c';
            break; // ç
        case 0x00F6:
            c = u'o';
            break; // ö
        case 0x00FC:
            c = u'u';
            break; // ü
        case 0x011E:
            c = u'G';
            break; // Ğ
        case 0x011F:
            c = u'g';
            break; // ğ
        case 0x0130:
            c = u'I';
            break; // İ
        case 0x0131:
            c = u'i';
            break; // ı
        case 0x015E:
            c = u'S';
            break; // Ş
        case 0x015F:
            c = u's';
            break; // ş
        default:
            break;
        }
    }
    return result;
}

void print_pause(Clock& clock) { clock.pause(kPrintPause); }

PrinterBatch::PrinterBatch(Terminal& t, const QStringList& printer_names)
{
    std::set<QString> paths;
    for (const QString& name : printer_names) {
        const QString path = resolve_printer_path(name, t.settings.printer_aliases);
        if (!path.isEmpty())
            paths.insert(path);
    }
    PrintingScope printing(t.ui);
    const auto timeout = printer_timeout(t.settings);
    std::map<QString, PrinterTarget> may_wait;
    for (const QString& path : paths) {
        const PrinterTarget target = printer_target(path);
        if (printer_may_wait(target))
            may_wait.emplace(path, target);
        else
            openings_.emplace(path, open_printer(target, timeout));
    }
    if (may_wait.empty())
        return;
    openings_.merge(while_screen_waits(t.ui, [&] {
        std::map<QString, std::future<Opening>> pending;
        for (const auto& [path, target] : may_wait)
            pending.emplace(path, std::async(std::launch::async, open_printer, target, timeout));
        std::map<QString, Opening> opened;
        for (auto& [path, opening] : pending)
            opened.emplace(path, opening.get());
        return opened;
    }));
}

std::optional<PrinterBatch::Opening> PrinterBatch::take(const QString& path)
{
    const auto it = openings_.find(path);
    if (it == openings_.end())
        return std::nullopt;
    std::optional<Opening> opening(std::move(it->second));
    openings_.erase(it);
    return opening;
}

bool send_print_job(Terminal& t, const PrintJob& job, const QString& spool_file, const QString& printer_path,
                    SendMode mode, PrinterBatch* batch)
{
    PrintingScope printing(t.ui);
    const auto pause = [&] { while_screen_waits(t.ui, [&] { print_pause(t.clock); }); };
    if (mode == SendMode::Framed)
        pause();

    const auto code_page = CodePage::named(t.settings.codepage);
    write_spool_file(spool_file, spool_content(job, *code_page));

    // The failure is told at once, which print did not reach which printer; it is
    // kept nowhere, so no later print stops for it.
    const auto fail = [&](const QString& detail) {
        t.log.append(QStringLiteral("%1 not printed: %2").arg(spool_file, detail));
        return false;
    };

    const QString path = resolve_printer_path(printer_path, t.settings.printer_aliases);
    const PrinterTarget target = printer_target(path);
    std::optional<PrinterBatch::Opening> opening = batch ? batch->take(path) : std::nullopt;
    if (!opening)
        opening = printer_step(t.ui, target, [&] { return open_printer(target, printer_timeout(t.settings)); });
    std::unique_ptr<PrinterPort> port = std::move(opening->port);
    const QList<QByteArray> lines = split_lines(read_spool_file(spool_file));
    bool ok = port != nullptr;
    if (!port)
        fail(QStringLiteral("cannot open printer %1: %2").arg(describe_printer(printer_path, path), opening->error));

    // Once the output failed nothing more reaches the paper, so there is nothing
    // left to pace and no page to change either.
    for (qsizetype first = 0; ok && first < lines.size();) {
        const qsizetype end = mode == SendMode::Paced ? first + 1 : lines.size();
        const qsizetype written = printer_step(t.ui, target, [&] { return write_lines(*port, lines, first, end); });
        if (written < end) {
            ok = fail(QStringLiteral("writing to printer %1 failed at line %2: %3")
                          .arg(describe_printer(printer_path, path))
                          .arg(written + 1)
                          .arg(port->error()));
            port.reset();
            break;
        }
        if (mode == SendMode::Paced) {
            if (lines[first] == kPageChangeMarker)
                t.ui.message(kPageChangeMessage);
            pause();
        }
        first = end;
    }

    if (mode == SendMode::Framed)
        pause();

    if (port && !printer_step(t.ui, target, [&] { return port->close(); }))
        ok = fail(
            QStringLiteral("closing printer %1 failed: %2").arg(describe_printer(printer_path, path), port->error()));
    // The waiter sees a printer that failed on every screen until it prints again.
    if (ok)
        t.ui.notices.printer_printed(path);
    else
        t.ui.notices.printer_failed(path, printer_path);
    return ok;
}

PrintLock table_print_lock(Terminal& t, const QString& hall, const QString& table)
{
    std::optional<PrintingScope> waiting;
    return PrintLock(t.db, hall, table, [&] {
        if (!waiting)
            waiting.emplace(t.ui);
        t.ui.keep_painting();
    });
}

} // namespace quil
