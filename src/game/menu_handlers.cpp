// SPDX-License-Identifier: GPL-3.0-or-later
// frmMain's menu commands, one handler each.
#include "game/game.h"

#include "base/product.h"
#include "scores/high_scores.h"

namespace quorvane {

void Game::Menu(MenuCommand command) {
    switch (command) {
        case MenuCommand::HighScores: mnuHighScores_Click(); break;
        case MenuCommand::Play: mnuPlay_Click(); break;
        case MenuCommand::About: mnuAbout_Click(); break;
        case MenuCommand::Exit: mnuExit_Click(); break;
        case MenuCommand::None: break;
    }
}

void Game::mnuHighScores_Click() {
    ViewHighScores(platform_, state_.LoopIndex, std::string(ProductTitle), HighScoreSlots);
}

void Game::mnuPlay_Click() {
    platform_.ShowMessage(HowToPlayText(), std::string(HowToPlayTitle), MessageIcon::Information);
}

void Game::mnuAbout_Click() {
    platform_.ShowMessage(AboutText(), std::string(AboutTitle), MessageIcon::Information);
}

// Exit is the unload handling itself, which closes the media and clears Running first.
void Game::mnuExit_Click() { Unload(); }

}  // namespace quorvane
