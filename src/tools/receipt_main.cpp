/*
 * Reads a whole file of printer bytes, decodes its text bytes with the chosen code page, draws the
 * receipt that results and saves it as a PNG image. Exit status is 0 when the image was written,
 * and 1 when the input cannot be opened, the image cannot be saved, or a step throws a
 * std::exception.
 */
#include "core/command_line.h"
#include "printing/code_page.h"
#include "printing/receipt_render.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

using namespace quil;

// quil-receipt [--codepage NAME] INPUT OUTPUT.png
// Draws what an 80 mm thermal printer prints from a spool file or from the bytes
// a printer path received.
int main(int argc, char* argv[])
{
    // A drawing tool: no screen needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable has to be set before this object is built, because Qt chooses its
    // platform plugin while constructing the application.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the paper an 80 mm ESC/POS printer makes of a file."));
    parser.addPositionalArgument(QStringLiteral("input"), QStringLiteral("Spool file or printer output"));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("PNG file to write"));
    // Without --codepage the text bytes are read as windows-1254.
    parser.addOption({QStringLiteral("codepage"), QStringLiteral("Code page of the text bytes."),
                      QStringLiteral("name"), QStringLiteral("windows-1254")});
    const QString usage = QStringLiteral("quil-receipt [--codepage NAME] INPUT OUTPUT.png");
    parse_command_line(parser, app, usage);
    const QStringList args = parser.positionalArguments();
    // Any count other than two, whether one argument or three, ends in the usage error.
    if (args.size() != 2)
        return usage_error(usage, QStringLiteral("wants an input file and an output file"));
    QFile input(args[0]);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "quil-receipt: cannot read %s: %s\n", qPrintable(args[0]),
                     qPrintable(input.errorString()));
        return 1;
    }
    try {
        const auto code_page = CodePage::named(parser.value(QStringLiteral("codepage")));
        // The whole file is read into memory at once and decoded completely before anything is
        // drawn.
        const QImage image = receipt::render(receipt::decode(input.readAll(), *code_page));
        if (!image.save(args[1], "PNG")) {
            std::fprintf(stderr, "quil-receipt: cannot write %s\n", qPrintable(args[1]));
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quil-receipt: %s\n", e.what());
        return 1;
    }
    return 0;
}
