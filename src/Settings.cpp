// The settings and record file: read at start-up, rewritten at every catch,
// once the window's size has settled, and at quit if it has not.

#include "KWELFoot.h"
#include "SettingsFormat.h"

#include <algorithm>

namespace {

bool saveWaits(const KWELFoot& game)
{
    return !game.waitingSave.temporary.empty();
}

// The waiting save tries again; past the limit it is given up, and the
// next catch or resize saves anew.
void retryWaitingSave(KWELFoot& game)
{
    const platform::Saved saved = platform::retryReplace(game.waitingSave);
    if (saved == platform::Saved::Waiting) {
        if (seam().now() - game.saveWaitingSince < sf::seconds(saveWaitLimit))
            return;
        platform::abandonRewrite(game.waitingSave);
    }
    game.waitingSave = platform::Rewrite();
}

} // namespace

void KWELFoot::saveSettings()
{
    // This save takes the place of one that still waits, and writes the
    // window's size as it is now.
    if (saveWaits(*this)) {
        platform::abandonRewrite(waitingSave);
        waitingSave = platform::Rewrite();
    }
    sizeUnsaved = false;

    // The platform keeps the file what the player made it (a link, its mode,
    // a second name, a read-only file) and otherwise writes the new file
    // beside the old one and puts it in its place, so a crash or a full disk
    // leaves the old record whole.
    platform::Rewrite rewrite;
    settingsFile = platform::beginRewrite(settingsFileName, rewrite);
    if (settingsFile == nullptr)
        return;
    const std::string lines =
        formatSettings(resized ? windowWidth : fieldWidth, resized ? windowHeight : fieldHeight, record);
    const bool written = std::fputs(lines.c_str(), settingsFile) >= 0;
    if (platform::finishRewrite(settingsFile, written, rewrite) == platform::Saved::Waiting) {
        waitingSave = rewrite;
        saveWaitingSince = seam().now();
    }
    settingsFile = nullptr;
}

void followUpSaves(KWELFoot& game)
{
    if (game.sizeUnsaved && seam().now() - game.sizeChangedAt >= sf::seconds(sizeSettleTime))
        game.saveSettings();
    if (saveWaits(game))
        retryWaitingSave(game);
}

std::optional<sf::Time> nextSaveDue(const KWELFoot& game)
{
    std::optional<sf::Time> due;
    if (game.sizeUnsaved)
        due = game.sizeChangedAt + sf::seconds(sizeSettleTime);
    if (saveWaits(game)) {
        const sf::Time retry = seam().now() + sf::milliseconds(saveRetryMillis);
        due = due ? std::min(*due, retry) : retry;
    }
    return due;
}

void finishSaves(KWELFoot& game)
{
    if (game.sizeUnsaved)
        game.saveSettings();
    while (saveWaits(game)) {
        seam().sleepMillis(saveRetryMillis);
        retryWaitingSave(game);
    }
}
