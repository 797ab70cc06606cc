#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace quil {

// What the waiter is told did not happen, shown on every screen without stopping
// him: the last touch that failed, until a later touch succeeds, and each printer
// that failed, until it prints again. It also holds whether the database server
// is out of reach. Screens listen and repaint when it changes.
class Notices {
public:
    using Listener = std::function<void()>;

    // Marks the start of a touch; its outcome is reported with this mark, so a
    // touch that ends well clears only failures that came before it began.
    quint64 touch_started() const { return marks_; }
    // `sentence`: one short sentence saying what did not happen.
    void touch_failed(const QString& sentence);
    void touch_succeeded(quint64 started);

    // `printer` is the printer's path (what tells two printers apart), `name` the
    // printer as the station knows it.
    void printer_failed(const QString& printer, const QString& name);
    void printer_printed(const QString& printer);

    void set_out_of_reach(bool out_of_reach);
    bool out_of_reach() const { return out_of_reach_; }

    // The orders this station took while the server was out of reach and has not
    // written yet, and what the last write of them could not do as they were taken
    // (one sentence each; shown until a later touch succeeds).
    void set_orders_waiting(int count);
    void set_book_problems(const QStringList& sentences);
    // While orders are taken offline: the time the grid's tables were last read.
    void set_grid_read_at(const QString& time);

    // The sentences to show, the failed touch first; empty when all is well.
    QStringList sentences() const;

    // Calls `listener` after every change until forget() is given the returned id.
    int listen(Listener listener);
    void forget(int id);

private:
    void changed();

    QString touch_failure_;
    quint64 touch_failure_mark_ = 0;
    quint64 marks_ = 0;
    QMap<QString, QString> printers_; // path -> sentence
    bool out_of_reach_ = false;
    int orders_waiting_ = 0;
    QString grid_read_at_;
    QStringList book_problems_;
    quint64 book_problems_mark_ = 0;
    QMap<int, Listener> listeners_;
    int next_listener_ = 0;
};

// The orders waiting in the station's book, as the waiter reads it.
QString orders_waiting_sentence(int count);

// A printer that did not print, as the waiter reads it.
QString printer_failed_sentence(const QString& name);

} // namespace quil
