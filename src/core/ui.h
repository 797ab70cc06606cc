#pragma once

#include "core/notices.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quil {

// The long-lived modal screens that logic may ask to show.
enum class Screen {
    ekle_frm,        // order entry
    oz_ekle_frm,     // item options
    mars_frm,        // course firing
    detayfrm,        // table detail
    hizlihesap_frm,  // payment
    carisec_frm,     // customer selection
    yenimusteri_frm, // new customer
};

// What the code prompt asks for (sifresor_frm), chosen by the screen that shows it.
enum class PromptMode {
    WaiterCode,     // a waiter code to open a free table; goes on to the covers where the hall asks them
    Covers,         // the number of covers, a whole number of at least 1
    AdminDiscount,  // an administrator code, then the discount's amount entry, whose answer is the prompt's
    AdminTransfer,  // an administrator code before a bill transfer
    ItemPrice,      // the price of an open-price item, at most 5 000 000 000
    ReturnQuantity, // how many of a sent line to take back, more than 0
    CloseBill,      // an administrator code before closing a bill
    CoverPrice,     // the table's price per cover, anything but "0"
    WaiterReopen,   // a waiter code before order entry on an open table
};

// Everything logic needs from the screen: message boxes, task dialogs, the busy
// cursor, the code prompt, the amount entry and modal screens. QtUi shows real widgets; tests use
// ScriptedUi (tests/support), which answers from a script and records what was shown.
class Ui {
public:
    enum class Icon {
        None,
        Warning,
        Information
    };

    struct TaskDialog {
        QString title;
        QString instruction;
        QString content;
        QString expanded;
        QStringList buttons; // the first one is the default
    };

    virtual ~Ui() = default;

    // A message box with one OK button. An empty title means the program's title.
    virtual void message(const QString& text, const QString& title = {}, Icon icon = Icon::None) = 0;
    // A task dialog; returns the index of the chosen button.
    virtual int task_dialog(const TaskDialog& dialog) = 0;
    virtual void set_busy(bool busy) = 0;
    // Shows the code prompt in `mode` modally and returns the accepted display text,
    // nothing when "Vazgeç" cancelled it.
    virtual std::optional<QString> run_prompt(PromptMode mode) = 0;
    // Shows the amount entry (indt_frm) for a discount percentage modally and
    // returns the accepted display text, a percentage from 0 to below 100;
    // nothing when "Vazgeç" cancelled it.
    virtual std::optional<QString> run_amount_entry() = 0;
    virtual void show_screen(Screen screen) = 0;
    // The grid model was rebuilt (rebuild_grid); the main screen repaints it.
    virtual void grid_changed() = 0;
    // A print is under way (calls nest): the screen shows the busy cursor, takes
    // no input, and no timer or handler of the terminal runs until it ends.
    virtual void set_printing(bool) {}
    // Called every few milliseconds while a print waits (for a printer, a pause):
    // the screen repaints and shows that it is printing, and nothing else happens.
    virtual void keep_painting() {}

    // What did not happen, shown on every screen until it is put right.
    Notices notices;
};

// Shows the busy cursor for one scope.
class BusyCursor {
public:
    explicit BusyCursor(Ui& ui) : ui_(ui) { ui_.set_busy(true); }
    ~BusyCursor() { ui_.set_busy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Ui& ui_;
};

// Marks one send as printing.
class PrintingScope {
public:
    explicit PrintingScope(Ui& ui) : ui_(ui) { ui_.set_printing(true); }
    ~PrintingScope() { ui_.set_printing(false); }
    PrintingScope(const PrintingScope&) = delete;
    PrintingScope& operator=(const PrintingScope&) = delete;

private:
    Ui& ui_;
};

// Titles of the system's dialogs.
inline const QString kWarningTitle = QStringLiteral("D İ K K A T . . .");
inline const QString kTaskTitle = QStringLiteral("D I K K A T");

} // namespace quil
