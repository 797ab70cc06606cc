// The kitchen send against another terminal that adds to the same table meanwhile.
#include "kitchen/kitchen_send.h"
#include "kitchen_fixture.h"

using namespace quil;
using namespace quil::test;

namespace {

class KitchenSendRace : public KitchenFixture {};

} // namespace

// A line ordered on another terminal while the ticket prints is not on that ticket:
// it stays queued for the next send, and the rows that were printed leave the queue.
TEST_F(KitchenSendRace, LineAddedWhileTheTicketPrintsStaysQueued)
{
    add({.name = "Corba"});
    bool rows_read = false;
    bool added = false;
    // The other terminal adds once the send has read the queue and let the table go,
    // before the send takes the table again to delete the rows it printed.
    db().set_statement_hook([&](const QString& sql) {
        if (sql.startsWith("SELECT d.QT_ID, d.ReceteAdi"))
            rows_read = true;
        const bool takes_table = sql.startsWith("BEGIN") || sql.startsWith("SELECT * FROM Q_master_table");
        if (added || !rows_read || !takes_table)
            return;
        added = true;
        auto other = tt.database.connect();
        other->exec("INSERT INTO Q_master_delete (hall_name, masa, ReceteAdi, ozellik, adet, category, department, "
                    "gndr, iade, sil, articel_id) VALUES ('Salon', '7', 'Pilav', '', 1, 'Yiyecek', 'Mutfak', "
                    "'gonder', 0, 999, 1)");
    });

    ASSERT_TRUE(t().handle([&] { btnGonderClick(t()); }));
    db().set_statement_hook({});

    ASSERT_TRUE(added);
    EXPECT_EQ(queued_names(), QStringList{"Pilav"});
    EXPECT_TRUE(printed("mutfak").contains("Corba"));
    EXPECT_FALSE(printed("mutfak").contains("Pilav"));
}
