#pragma once

#include "core/ui.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <map>

namespace quil::test {

// A Ui that answers from a script and records what was shown.
class ScriptedUi : public Ui {
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
    };

    // Answers, consumed in order (std::nullopt: cancelled). An unscripted prompt is
    // cancelled; an unscripted task dialog answers its first button.
    std::deque<std::optional<QString>> prompt_answers;
    std::deque<int> dialog_answers;
    // Called when a modal screen is shown (to play the user's part on it).
    std::map<Screen, std::function<void()>> on_screen;
    // Called when a prompt is shown, before its answer is taken.
    std::function<void(PromptMode mode)> on_prompt;
    // Plays the user's part on the amount entry and returns its answer; an
    // unscripted amount entry is cancelled.
    std::function<std::optional<QString>()> on_amount_entry;

    std::vector<Shown> messages;
    std::vector<TaskDialog> dialogs;
    std::vector<PromptMode> prompts;
    int amount_entries = 0; // times the amount entry was shown
    std::vector<Screen> screens;
    int grid_refreshes = 0;
    int busy_depth = 0;
    int printing_depth = 0;
    int painting_waits = 0; // keep_painting calls while a print waited

    void message(const QString& text, const QString& title, Icon icon) override
    {
        messages.push_back({text, title, icon});
    }
    int task_dialog(const TaskDialog& dialog) override
    {
        dialogs.push_back(dialog);
        if (dialog_answers.empty())
            return 0;
        const int answer = dialog_answers.front();
        dialog_answers.pop_front();
        return answer;
    }
    void set_busy(bool busy) override { busy_depth += busy ? 1 : -1; }
    std::optional<QString> run_prompt(PromptMode mode) override
    {
        prompts.push_back(mode);
        if (on_prompt)
            on_prompt(mode);
        if (prompt_answers.empty())
            return std::nullopt;
        const std::optional<QString> answer = prompt_answers.front();
        prompt_answers.pop_front();
        return answer;
    }
    std::optional<QString> run_amount_entry() override
    {
        ++amount_entries;
        return on_amount_entry ? on_amount_entry() : std::nullopt;
    }
    void show_screen(Screen screen) override
    {
        screens.push_back(screen);
        if (auto it = on_screen.find(screen); it != on_screen.end())
            it->second();
    }
    void grid_changed() override { ++grid_refreshes; }
    void set_printing(bool printing) override { printing_depth += printing ? 1 : -1; }
    void keep_painting() override { ++painting_waits; }
};

} // namespace quil::test
