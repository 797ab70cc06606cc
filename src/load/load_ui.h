#pragma once

#include "core/ui.h"

#include <functional>
#include <map>

namespace quil {

// The Ui of a terminal without screens (load runs): every dialog is answered the
// way a hurried waiter answers it, prompts get plausible values, and each modal
// screen runs the work its caller registered for it.
class LoadUi : public Ui {
public:
    std::map<Screen, std::function<void()>> on_screen;
    // Answers of the code prompt by mode; a mode not listed is cancelled.
    std::map<PromptMode, QString> prompt_answers;
    // Called for the waiter-code modes, which name the waiter of the lines to come.
    std::function<void()> on_waiter_code;
    // Answers the amount entry; cancelled when not set.
    std::function<std::optional<QString>()> on_amount_entry;

    int messages = 0;

    void message(const QString&, const QString&, Icon) override { ++messages; }
    int task_dialog(const TaskDialog&) override { return 0; }
    void set_busy(bool) override {}
    std::optional<QString> run_prompt(PromptMode mode) override
    {
        if ((mode == PromptMode::WaiterCode || mode == PromptMode::WaiterReopen) && on_waiter_code)
            on_waiter_code();
        if (mode == PromptMode::AdminDiscount) // the manager's code passed: the prompt shows the amount entry
            return run_amount_entry();
        const auto it = prompt_answers.find(mode);
        if (it == prompt_answers.end())
            return std::nullopt;
        return it->second;
    }
    std::optional<QString> run_amount_entry() override { return on_amount_entry ? on_amount_entry() : std::nullopt; }
    void show_screen(Screen screen) override
    {
        if (const auto it = on_screen.find(screen); it != on_screen.end())
            it->second();
    }
    void grid_changed() override {}
};

} // namespace quil
