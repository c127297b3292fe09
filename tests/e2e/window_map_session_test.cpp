// Forms opened from the menu again and again under a window manager, as a
// clerk's day opens them: every form the program makes is on the screen
// (mapped, none left made and unshown), takes the keys, and Esc brings the
// menu back.
#include "e2e/session.hpp"

using namespace e2e;

TEST_F(SessionTest, EveryFormOpenedAgainAndAgainIsOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    start("e2e_window_map.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    struct Entry {
        const char* caption;
        const char* title;
    };
    // Forms of one modal window each, one with a wait cue and a browse on
    // it, one of many fields, one over a table.
    const Entry entries[] = {
        {"~Commessa di produzione", "Commessa di Produzione"},
        {"stampa ~Esplosione di produzione", "Stampa Esplosione di produzione"},
        {"~Lista prodotti finiti per materia prima", "Lista prodotti finiti per materia prima"},
        {"Albero materie per ~Prodotto finito", "Esploso pezzi finito"},
    };
    for (int round = 0; round < 8; ++round)
        for (const Entry& e : entries) {
            SCOPED_TRACE(std::string(e.title) + ", round " + std::to_string(round));
            const std::vector<std::string> path = menuKeys(e.caption);
            ASSERT_FALSE(path.empty()) << e.caption;
            ASSERT_TRUE(window("Quivo v\\..*", 30s)) << "the menu is not back: " << titles();
            const std::string menu = picture();
            keys({path.front()});
            screen_->differsFrom(menu, 10s);   // the top menu drawn
            keys(std::vector<std::string>(path.begin() + 1, path.end()));
            ASSERT_TRUE(window(e.title, 60s)) << titles();
            EXPECT_EQ(screen_->unmapped(), std::vector<std::string>{}) << titles();
            ASSERT_TRUE(escapeFrom(e.title)) << titles();
        }
    EXPECT_EQ(screen_->unmapped(), std::vector<std::string>{}) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
}
