/*
 * Checks how parse_pos_ini cuts the station's POS.INI text into StationConfig fields and how
 * read_pos_ini finds that file in a folder. It then checks how load_settings, check_settings and
 * station_connection combine quil.conf with a station config to produce connection parameters. The
 * POS.INI tests start from the ten-line usual_file, joined by lines(), and swap single lines so
 * that each case isolates one field's column rule. The settings tests write conf files into a
 * QTemporaryDir and use qputenv to set the environment variables that password_env names before
 * loading.
 */
#include "core/settings.h"
#include "core/station_config.h"
#include "settings_edges.h"
#include "store/station_connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quil;

namespace {

// Joins with CRLF and encodes as UTF-8; a later check shows that a bare LF also splits lines.
QByteArray lines(const QStringList& content) { return content.join("\r\n").toUtf8(); }

// Ten lines in the station's usual form; tests replace single lines.
QStringList usual_file()
{
    return {"[POS]",     "Modul=WAITER", "Server=SRV01", "",         "DataBase=dororari",
            "KRKT   =1", "TUMYAZ =0",    "SAT    =6",    "GAR    =", "PPOS   =Salon"};
}

} // namespace

TEST(StationConfig, CutsFixedColumnsWithoutTrimming)
{
    // A case names the line it replaces and a check run on the parsed result, so each case states
    // only the field it is about.
    struct Case {
        const char* what;
        int line; // 1-based line replaced, 0: none
        QString text;
        std::function<void(const StationConfig&)> check;
    };
    // The cases trace the columns. "KRKT   = 1" yields " " because krkt takes the single character
    // at index 8. A 30-letter server keeps its first 20. "DataBas" is shorter than its 9-character
    // prefix, so DataBase comes out empty rather than failing.
    const std::vector<Case> cases = {
        {"usual file",
         0,
         {},
         [](const StationConfig& c) {
             EXPECT_EQ(c.Modul, "WAITER");
             EXPECT_EQ(c.Server, "SRV01");
             EXPECT_EQ(c.DataBase, "dororari");
             EXPECT_EQ(c.krkt, "1");
             EXPECT_EQ(c.tumyaz, "0");
             EXPECT_EQ(c.sat, "6");
             EXPECT_EQ(c.gar, "");
             EXPECT_EQ(c.ppos, "Salon");
         }},
        {"empty server", 3, "Server=", [](const StationConfig& c) { EXPECT_EQ(c.Server, ""); }},
        {"blank then 1 in krkt", 6, "KRKT   = 1", [](const StationConfig& c) { EXPECT_EQ(c.krkt, " "); }},
        {"long server cut at 20", 3, "Server=" + QString("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"),
         [](const StationConfig& c) { EXPECT_EQ(c.Server, "ABCDEFGHIJKLMNOPQRST"); }},
        {"blanks after sat kept", 8, "SAT    =6  ", [](const StationConfig& c) { EXPECT_EQ(c.sat, "6  "); }},
        {"prefix not looked at", 10, "xxxxxxxxBahçe Katı",
         [](const StationConfig& c) { EXPECT_EQ(c.ppos, QString("Bahçe Katı")); }},
        {"spaces inside kept", 9, "GAR    = Ali Veli ", [](const StationConfig& c) { EXPECT_EQ(c.gar, " Ali Veli "); }},
        {"short line", 5, "DataBas", [](const StationConfig& c) { EXPECT_EQ(c.DataBase, ""); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case takes a fresh copy, so a replaced line never carries into the next case.
        QStringList file = usual_file();
        if (test.line > 0)
            file[test.line - 1] = test.text;
        test.check(parse_pos_ini(lines(file)));
    }
}

TEST(StationConfig, MissingLinesGiveEmptyValuesAndLaterLinesAreIgnored)
{
    // A file holding only the header leaves every field empty instead of failing, because no later
    // line exists to cut.
    const StationConfig one_line = parse_pos_ini("[POS]");
    for (const QString& value : {one_line.Modul, one_line.Server, one_line.DataBase, one_line.krkt, one_line.tumyaz,
                                 one_line.sat, one_line.gar, one_line.ppos})
        EXPECT_EQ(value, "");
    QStringList file = usual_file();
    file << "PPOS   =Other"
         << "more";
    EXPECT_EQ(parse_pos_ini(lines(file)).ppos, "Salon");
    // Only position matters here: the first line "a" is no header, yet Modul still comes from the
    // second line.
    EXPECT_EQ(parse_pos_ini("a\nModul=LF-ONLY\n").Modul, "LF-ONLY");
}

TEST(StationConfig, ReadsTheFileOfTheWorkingFolder)
{
    QTemporaryDir dir;
    StationConfig config;
    // The fresh folder has no POS.INI, so read_pos_ini reports false; once the file is written,
    // the same call returns true.
    EXPECT_FALSE(read_pos_ini(dir.path(), &config));
    QFile file(dir.filePath("POS.INI"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines(usual_file()));
    file.close();
    ASSERT_TRUE(read_pos_ini(dir.path(), &config));
    EXPECT_EQ(config.ppos, "Salon");
}

// The sample the package ships reads as its comment file says.
TEST(StationConfig, ShippedSampleReadsAsDescribed)
{
    StationConfig sample;
    // QUIL_SOURCE_DIR is pasted onto the literal, so the sample is read from the source tree's
    // packaging/examples folder.
    ASSERT_TRUE(read_pos_ini(QUIL_SOURCE_DIR "/packaging/examples", &sample));
    EXPECT_EQ(sample.Server, "192.168.1.10");
    EXPECT_EQ(sample.DataBase, "restoran");
    EXPECT_EQ(sample.krkt, "0");
    EXPECT_EQ(sample.tumyaz, "0");
    EXPECT_EQ(sample.sat, "6");
    EXPECT_EQ(sample.gar, "");
    EXPECT_EQ(sample.ppos, "Salon");
}

TEST(Settings, DefaultsAndPosIniOverrides)
{
    QTemporaryDir dir;
    // A conf path that does not exist yields the defaults checked below.
    Settings settings = load_settings(dir.filePath("missing.conf"));
    EXPECT_EQ(settings.backend, "embedded");
    EXPECT_EQ(settings.user, "zarn");
    EXPECT_EQ(settings.login_timeout, 5);

    StationConfig station;
    station.DataBase = "demo.db";
    // With the default embedded backend, the station's DataBase becomes a SQLite file name
    // resolved inside the working folder passed as the third argument.
    ConnectionParameters parameters = station_connection(settings, station, dir.path());
    EXPECT_EQ(parameters.backend, Backend::Sqlite);
    EXPECT_EQ(parameters.sqlite_path, dir.filePath("demo.db"));

    QFile conf(dir.filePath("quil.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[connection]\nbackend=odbc\nserver=confhost\nport=1500\npassword_env=QUIL_TEST_SECRET\n"
               "[printers]\nLPT1=/dev/usb/lp0\n[screen]\nextended_buttons=true\n");
    conf.close();
    // The value contains a ';', and the connection string is expected to carry it inside braces,
    // as ODBC quotes such values.
    qputenv("QUIL_TEST_SECRET", "s3cr;t");
    settings = load_settings(conf.fileName());
    EXPECT_EQ(settings.printer_aliases.value("LPT1"), "/dev/usb/lp0");
    EXPECT_TRUE(settings.extended_buttons);

    station.DataBase = "dororari";
    parameters = station_connection(settings, station, dir.path());
    EXPECT_EQ(parameters.backend, Backend::SqlServer);
    // No user key is set, so UID keeps the default "zarn". Server and port come from quil.conf,
    // while DATABASE comes from the station.
    EXPECT_TRUE(parameters.odbc_connection_string.contains("SERVER=confhost;PORT=1500;DATABASE=dororari;UID=zarn"));
    EXPECT_TRUE(parameters.odbc_connection_string.contains("PWD={s3cr;t}"));

    // A non-empty station Server replaces the conf server. An empty DataBase still emits an empty
    // DATABASE field here, whereas the DSN case below leaves it out.
    station.Server = "SRV01";
    station.DataBase = "";
    parameters = station_connection(settings, station, dir.path());
    EXPECT_TRUE(parameters.odbc_connection_string.contains("SERVER=SRV01;"));
    EXPECT_TRUE(parameters.odbc_connection_string.contains("DATABASE=;"));
}

TEST(Settings, ADataSourceNameStandsForDriverServerAndPort)
{
    QTemporaryDir dir;
    QFile conf(dir.filePath("quil.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[connection]\nbackend=odbc\ndsn=RESTORAN\ndriver=FreeTDS\nserver=confhost\nuser=garson\n"
               "password_env=QUIL_TEST_DSN_SECRET\n");
    conf.close();
    qputenv("QUIL_TEST_DSN_SECRET", "gizli");
    const Settings settings = load_settings(conf.fileName());
    // With a dsn set, the expected strings carry no SERVER, PORT or driver part, and the station
    // Server is dropped.
    EXPECT_EQ(settings.dsn, "RESTORAN");

    struct Case {
        const char* server;
        const char* database;
        QString connection;
    };
    const QList<Case> cases = {
        // POS.INI's DataBase still names the database; its Server does not apply.
        {"SRV01", "dororari", "DSN=RESTORAN;DATABASE=dororari;UID=garson;PWD=gizli"},
        // Without one, the data source's own database stands.
        {"", "", "DSN=RESTORAN;UID=garson;PWD=gizli"},
    };
    for (const Case& c : cases) {
        StationConfig station;
        station.Server = c.server;
        station.DataBase = c.database;
        const ConnectionParameters parameters = station_connection(settings, station, dir.path());
        EXPECT_EQ(parameters.backend, Backend::SqlServer);
        EXPECT_EQ(parameters.odbc_connection_string, c.connection);
    }
}

// Every key the terminal reads lands in its setting and is known to the check, so
// a key is never read but warned about, nor accepted but ignored.
TEST(Settings, EveryKeyIsReadAndKnown)
{
    QTemporaryDir dir;
    QFile conf(dir.filePath("quil.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[connection]\nbackend=odbc\nflavour=postgres\ndsn=RESTORAN\ndriver=PG\nserver=db1\nport=5433\n"
               "user=garson\npassword=gizli\npassword_env=SECRET\nlogin_timeout=7\nquery_timeout=12\n"
               "[printing]\ncodepage=IBM437\ntimeout=4\n[printers]\nBAR=file:/tmp/bar.prn\n"
               "[screen]\nextended_buttons=true\n");
    conf.close();

    const Settings s = load_settings(conf.fileName());
    // Each setting is turned back into text in the order the conf file writes its keys, so a key
    // that failed to load shows up as a mismatch at its own position.
    const QStringList read = {s.backend,
                              s.flavour,
                              s.dsn,
                              s.driver,
                              s.server,
                              QString::number(s.port),
                              s.user,
                              s.password,
                              s.password_env,
                              QString::number(s.login_timeout),
                              QString::number(s.query_timeout),
                              s.codepage,
                              QString::number(s.printer_timeout),
                              s.printer_aliases.value("BAR"),
                              s.extended_buttons ? "true" : "false"};
    EXPECT_EQ(read, (QStringList{"odbc", "postgres", "RESTORAN", "PG", "db1", "5433", "garson", "gizli", "SECRET", "7",
                                 "12", "IBM437", "4", "file:/tmp/bar.prn", "true"}));
    // The check must find no errors or warnings on the same file, so every key that load_settings
    // reads is also one the check knows.
    const SettingsProblems problems = check_settings(conf.fileName());
    EXPECT_TRUE(problems.errors.isEmpty()) << problems.errors.join('\n').toStdString();
    EXPECT_TRUE(problems.warnings.isEmpty()) << problems.warnings.join('\n').toStdString();
}

// A number key takes each whole number of its range, its edges included, into its
// setting, and refuses the first number past either edge, naming the key, the value
// and the range.
TEST(Settings, ANumberKeyTakesItsEdgesAndRefusesOnePastThem)
{
    // Each edge supplies a conf fragment, whether it should be accepted, the expected value and a
    // pointer to the Settings member it fills.
    for (const test::SettingsEdge& edge : test::settings_edges()) {
        SCOPED_TRACE(edge.shown().toStdString());
        QTemporaryDir dir;
        QFile conf(dir.filePath("quil.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[connection]\nbackend=odbc\n" + edge.conf());
        conf.close();
        const SettingsProblems problems = check_settings(conf.fileName());
        if (edge.accepted) {
            EXPECT_TRUE(problems.errors.isEmpty()) << problems.errors.join('\n').toStdString();
            // The pointer-to-member reads the setting this edge targets, so one loop covers every
            // number key.
            EXPECT_EQ(load_settings(conf.fileName()).*edge.setting, edge.value);
        } else {
            // A refused value must give exactly one error: the file name, ": ", then the edge's
            // refusal text.
            EXPECT_EQ(problems.errors, QStringList{conf.fileName() + ": " + edge.refusal()});
        }
    }
}
