/*
 * Finds quil.conf, reads it into a Settings and checks it. load_settings walks the kKeys table and
 * stores each key the file holds through that key's store function, then copies every [printers]
 * key into printer_aliases; a key the file lacks keeps the Settings default. check_settings reads
 * the same file on its own and never fills a Settings. It tests the keys with a fixed list of
 * choices, then each number key against its range, and warns about every key that neither kKeys
 * nor [printers] knows.
 */
#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace quil {

QString settings_path()
{
    // A non-empty QUIL_CONF wins even when its file does not exist; check_settings reports that
    // case as an error.
    const QString from_env = qEnvironmentVariable("QUIL_CONF");
    if (!from_env.isEmpty())
        return from_env;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quil.conf"));
    // An installed terminal keeps it with the system's configuration.
    const QString installed = QStringLiteral(QUIL_SYSCONFDIR "/quil/quil.conf");
    // The file beside the executable is taken when it exists, and also when neither file exists,
    // so a missing configuration resolves beside the executable and loads as defaults. The
    // installed path is used only when it alone exists.
    return QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed;
}

namespace {

// One key of quil.conf and where its value goes; a key missing from the file
// leaves the default. A number key accepts the whole numbers from `lowest` to
// `highest`; anything else would quietly become 0 (no time limit, no port).
struct Key {
    const char* group;
    const char* name;
    // Writes the value into its Settings field; load_settings calls it only for keys the file
    // contains.
    void (*store)(Settings&, const QVariant&);
    // Number keys set both bounds: port takes 1 to 65535, so port=0 is an error in check_settings.
    int lowest = 0;
    int highest = -1; // below `lowest`: not a number key
};

// Every key the terminal reads, besides [printers], whose keys name printers.
const Key kKeys[] = {
    {"connection", "backend", [](Settings& s, const QVariant& v) { s.backend = v.toString(); }},
    {"connection", "flavour", [](Settings& s, const QVariant& v) { s.flavour = v.toString(); }},
    {"connection", "dsn", [](Settings& s, const QVariant& v) { s.dsn = v.toString(); }},
    {"connection", "driver", [](Settings& s, const QVariant& v) { s.driver = v.toString(); }},
    {"connection", "server", [](Settings& s, const QVariant& v) { s.server = v.toString(); }},
    {"connection", "port", [](Settings& s, const QVariant& v) { s.port = v.toInt(); }, 1, 65535},
    {"connection", "user", [](Settings& s, const QVariant& v) { s.user = v.toString(); }},
    {"connection", "password", [](Settings& s, const QVariant& v) { s.password = v.toString(); }},
    {"connection", "password_env", [](Settings& s, const QVariant& v) { s.password_env = v.toString(); }},
    {"connection", "login_timeout", [](Settings& s, const QVariant& v) { s.login_timeout = v.toInt(); }, 0, 600},
    {"connection", "query_timeout", [](Settings& s, const QVariant& v) { s.query_timeout = v.toInt(); }, 0, 3600},
    {"printing", "codepage", [](Settings& s, const QVariant& v) { s.codepage = v.toString(); }},
    {"printing", "timeout", [](Settings& s, const QVariant& v) { s.printer_timeout = v.toInt(); }, 1, 600},
    {"screen", "extended_buttons", [](Settings& s, const QVariant& v) { s.extended_buttons = v.toBool(); }},
    {"outage", "orders", [](Settings& s, const QVariant& v) { s.outage_orders = v.toString() == QLatin1String("on"); }},
};

// The group of the printer keys; their QSettings paths read "printers/<name>".
const QString kPrinters = QStringLiteral("printers");

// Builds the QSettings path of a key, such as "connection/port", the form that contains(), value()
// and allKeys() use.
QString key_path(const Key& key) { return QLatin1String(key.group) + '/' + QLatin1String(key.name); }

// A [printers] key: the name of a printer.
bool printer_key(const QString& path) { return path.section('/', 0, -2) == kPrinters; }

// Any [printers] key counts as known whatever its name; any other path is a linear search through
// kKeys.
bool known_key(const QString& path)
{
    if (printer_key(path))
        return true;
    return std::any_of(std::begin(kKeys), std::end(kKeys), [&](const Key& key) { return key_path(key) == path; });
}

// A key as the file shows it: "[connection] backend".
QString shown_key(const QString& key)
{
    // A path with no '/' has an empty group and shows as its bare name.
    const QString group = key.section('/', 0, -2);
    const QString name = key.section('/', -1);
    return group.isEmpty() ? name : QStringLiteral("[%1] %2").arg(group, name);
}

} // namespace

Settings load_settings(const QString& path)
{
    Settings s;
    // A missing file is not an error here: the defaults come back as they stand.
    if (!QFileInfo::exists(path))
        return s;
    const QSettings ini(path, QSettings::IniFormat);
    // Values are stored as read, with no range or choice check; check_settings is what rejects a
    // bad one.
    for (const Key& key : kKeys)
        if (const QString at = key_path(key); ini.contains(at))
            key.store(s, ini.value(at));
    for (const QString& at : ini.allKeys())
        if (printer_key(at))
            s.printer_aliases.insert(at.section('/', -1), ini.value(at).toString());
    return s;
}

SettingsProblems check_settings(const QString& path)
{
    SettingsProblems problems;
    if (!QFileInfo::exists(path)) {
        // Only a file named on purpose must be there; otherwise the defaults hold.
        if (path == qEnvironmentVariable("QUIL_CONF"))
            problems.errors << QStringLiteral("QUIL_CONF names %1, which does not exist").arg(path);
        return problems;
    }
    const QSettings ini(path, QSettings::IniFormat);
    // Keys whose value must be one entry of a fixed list, compared exactly: no trimming, case
    // counts.
    const std::pair<QString, QStringList> choices[] = {
        {QStringLiteral("connection/backend"), {"embedded", "odbc"}},
        {QStringLiteral("connection/flavour"), {"sqlserver", "postgres"}},
        {QStringLiteral("outage/orders"), {"on", "off"}},
    };
    for (const auto& [key, accepted] : choices) {
        const QString value = ini.value(key).toString();
        // value() of an absent key is empty, so contains() decides, and a key the file lacks is
        // never an error.
        if (ini.contains(key) && !accepted.contains(value))
            problems.errors << QStringLiteral("%1: %2=%3 is not valid; accepted values: %4")
                                   .arg(path, shown_key(key), value, accepted.join(QStringLiteral(", ")));
    }
    for (const Key& number : kKeys) {
        const QString key = key_path(number);
        // Skips the text keys (highest below lowest) and any number key the file lacks.
        if (number.highest < number.lowest || !ini.contains(key))
            continue;
        const QString value = ini.value(key).toString();
        bool whole = false;
        // Trimmed before conversion, so " 30 " passes. query_timeout=4000 fails the 0 to 3600
        // range, and "10s" fails toInt.
        const int read = value.trimmed().toInt(&whole);
        if (!whole || read < number.lowest || read > number.highest)
            problems.errors << QStringLiteral("%1: %2=%3 is not valid; accepted values: whole numbers from %4 to %5")
                                   .arg(path, shown_key(key), value)
                                   .arg(number.lowest)
                                   .arg(number.highest);
    }
    // Unknown keys only warn, so a misspelt key quietly leaves its default in load_settings.
    for (const QString& key : ini.allKeys())
        if (!known_key(key))
            problems.warnings << QStringLiteral("%1: unknown key %2 ignored").arg(path, shown_key(key));
    return problems;
}

} // namespace quil
