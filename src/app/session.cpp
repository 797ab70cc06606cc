/*
 * Builds every screen once and then drives the run. The main screen is made first, so the later
 * screens can take it as parent and the grid listener can repaint it. The prompt, billing,
 * course-firing and detail screens are then registered with the UI, and the sign-in runs modally
 * before the event loop starts.
 */
#include "app/session.h"

#include "app/anamenu_frm.h"
#include "kitchen/mars_frm.h"
#include "orders/order_screens.h"
#include "payment/billing_screens.h"
#include "prompt/login_frm.h"
#include "prompt/sifresor_frm.h"
#include "tables/detayfrm.h"
#include "terminal/terminal.h"
#include "widgets/qt_ui.h"
#include "widgets/touch_through_guard.h"

#include <QApplication>

namespace quil {

int run_session(QApplication& app, Terminal& t, QtUi& ui)
{
    // Held until run_session returns, so it spans the sign-in and the whole main loop.
    const TouchThroughGuard touch_through;
    // Every screen exists once for the whole run, created in this order.
    anamenu_frm main_screen(t);
    // Captures main_screen by reference, which stays valid because main_screen outlives app.exec()
    // in this same scope.
    ui.set_grid_listener([&main_screen] { main_screen.grid_rebuilt(); });

    create_order_screens(t, ui, &main_screen);
    sifresor_frm prompt(t);
    ui.set_prompt_runner([&prompt](PromptMode mode) { return prompt.run(mode); });
    create_billing_screens(t, ui, &main_screen);
    mars_frm course_firing(t, &main_screen);
    ui.register_screen(Screen::mars_frm, &course_firing);
    detayfrm detail(t);
    ui.register_screen(Screen::detayfrm, &detail, QtUi::Sizing::Maximized);

    login_frm login(t);
    // A sign-in that does not complete ends the run with exit code 0, before the main screen is
    // ever shown.
    if (!login.run())
        return 0;
    login.hide();

    // Hall and waiter are only known after login.run(), so these calls must follow it.
    main_screen.show_for(login.hall());
    main_screen.show_waiter(login.waiter());
    show_maximized(&main_screen);
    return app.exec();
}

} // namespace quil
