#include "core/notices.h"

#include <gtest/gtest.h>

using namespace quil;

// A failed touch stays on the screens until a touch that began after it ends well;
// the touch that was running around it (the screen that opened the failing one)
// does not take it away when it ends.
TEST(Notices, AFailedTouchStaysUntilALaterTouchSucceeds)
{
    Notices notices;
    int changes = 0;
    const int id = notices.listen([&] { ++changes; });

    const quint64 outer = notices.touch_started();
    notices.touch_failed("Ürün eklenemedi."); // a touch on the screen the outer one opened
    notices.touch_succeeded(outer);
    EXPECT_EQ(notices.sentences(), QStringList{"Ürün eklenemedi."});

    notices.touch_failed("Sipariş mutfağa gönderilemedi.");
    EXPECT_EQ(notices.sentences(), QStringList{"Sipariş mutfağa gönderilemedi."}) << "the newest failure replaces";
    notices.touch_succeeded(notices.touch_started());
    EXPECT_TRUE(notices.sentences().isEmpty());
    EXPECT_EQ(changes, 3);

    notices.forget(id);
    notices.touch_failed("x");
    EXPECT_EQ(changes, 3) << "a forgotten listener is not called";
}

// A printer that failed is named until that printer prints again, whatever
// touches succeed meanwhile and whatever other printers print.
TEST(Notices, APrinterStaysNamedUntilItPrintsAgain)
{
    Notices notices;
    notices.printer_failed("/dev/usb/lp0", "MUTFAK ");
    notices.printer_failed("file:/bar.prn", "BAR");
    notices.printer_failed("/dev/usb/lp0", "MUTFAK");
    notices.touch_succeeded(notices.touch_started());
    notices.printer_printed("file:/kasa.prn");
    EXPECT_EQ(notices.sentences(), (QStringList{"MUTFAK yazıcısı yazdırmadı.", "BAR yazıcısı yazdırmadı."}));

    notices.printer_printed("/dev/usb/lp0");
    EXPECT_EQ(notices.sentences(), QStringList{"BAR yazıcısı yazdırmadı."});
    notices.printer_failed("/dev/usb/lp1", "");
    EXPECT_TRUE(notices.sentences().contains("/dev/usb/lp1 yazıcısı yazdırmadı."))
        << "a printer without a name by its path";
}
