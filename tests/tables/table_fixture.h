/*
 * Helpers that insert order lines, waiting kitchen lines and users into a TestTerminal's database
 * through insert_row. PromptPlayer answers the code prompt by pressing its keys: it installs
 * itself as tt.ui.on_prompt and keeps a queue of entry lists, one list per showing.
 */
#pragma once

#include "fixture_rows.h"
#include "prompt/code_prompt.h"
#include "test_terminal.h"

#include <QVariantMap>
#include <deque>

namespace quil::test {

// The fixed columns are inserted after the caller's, so a key given in columns is replaced by the
// argument of the same name.
inline void add_order_line(TestTerminal& tt, const QString& hall, const QString& masa, double total,
                           const QString& sip_time = "12:00:00", QVariantMap columns = {})
{
    columns.insert("hall_name", hall);
    columns.insert("masa", masa);
    columns.insert("total", total);
    columns.insert("sip_time", sip_time);
    insert_row(tt, "Q_master_detay", columns);
}

inline void add_waiting_line(TestTerminal& tt, const QString& hall, const QString& masa)
{
    // A waiting line marked gndr "gonder" and iade 0.
    insert_row(
        tt, "Q_master_delete",
        {{"hall_name", hall}, {"masa", masa}, {"ReceteKodu", "1"}, {"adet", 1}, {"gndr", "gonder"}, {"iade", 0}});
}

inline void add_user(TestTerminal& tt, const QString& name, const QString& code, const QString& role)
{
    insert_row(tt, "Q_Userkontrol", {{"username", name}, {"pwd", code}, {"bolum", role}});
}

// Plays the user's part on the real code prompt: each showing takes the next list
// of entries, typed character by character ("OK" presses OK, "Vazgeç" cancels).
class PromptPlayer {
public:
    // The hook captures this and tt, so the player and the terminal must outlive every prompt
    // shown while the hook is installed.
    explicit PromptPlayer(TestTerminal& tt) : prompt(tt.t())
    {
        tt.ui.on_prompt = [this, &tt](PromptMode mode) {
            prompt.set_mode(mode);
            prompt.show();
            // Once the queue is empty, every further showing is cancelled.
            const QStringList entries = showings.empty() ? QStringList{"Vazgeç"} : showings.front();
            if (!showings.empty())
                showings.pop_front();
            for (const QString& entry : entries) {
                if (entry == "OK")
                    prompt.ok();
                else if (entry == QStringLiteral("Vazgeç"))
                    prompt.cancel();
                else
                    for (QChar c : entry)
                        prompt.display().press(QString(c));
            }
            // Whatever the prompt holds after the last entry is appended to prompt_answers.
            tt.ui.prompt_answers.push_back(prompt.answer());
        };
    }

    std::deque<QStringList> showings;
    CodePrompt prompt;
};

} // namespace quil::test
