// Loading the font, the sounds and the pictures, and the notice a missing or
// damaged one shows.

#include "Assets.h"
#include "KWELFoot.h"
#include "Layout.h"
#include "SetupSteps.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

// Where each sound and picture goes.
const std::pair<sf::SoundBuffer * KWELFoot::*, const char*> soundFiles[] = {
    {&KWELFoot::startSound, assets::startSound}, {&KWELFoot::stepSound, assets::stepSound},
    {&KWELFoot::passSound, assets::passSound},   {&KWELFoot::hitSound, assets::hitSound},
    {&KWELFoot::zappSound, assets::zappSound},   {&KWELFoot::catchSound, assets::catchSound},
};

const std::pair<sf::Texture KWELFoot::*, const char*> pictureFiles[] = {
    {&KWELFoot::backgroundTexture, assets::background},
    {&KWELFoot::footTexture, assets::foot},
    {&KWELFoot::orthoticTexture, assets::orthotic},
    {&KWELFoot::barbTexture, assets::barb},
    {&KWELFoot::zappTexture, assets::zapp},
};

// Whether a picture's file is whole as far as its end shows: a JPEG ends with
// its end-of-image marker. SFML 3 decodes a JPEG cut short in part, the rest
// one flat colour, where SFML 2 refuses it; the game takes it for the damaged
// file it is, whichever SFML it runs on.
bool endsWhole(const char* path)
{
    const std::string name = path;
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".jpg") != 0)
        return true;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file || file.tellg() < 2)
        return false;
    file.seekg(-2, std::ios::end);
    char end[2] = {};
    file.read(end, 2);
    return file && static_cast<unsigned char>(end[0]) == 0xFF && static_cast<unsigned char>(end[1]) == 0xD9;
}

// The six sounds are made here and released in releaseSounds, nowhere else.
void loadSounds(KWELFoot& game)
{
    for (const auto& [buffer, path] : soundFiles) {
        game.*buffer = new sf::SoundBuffer;
        if (!(game.*buffer)->loadFromFile(path))
            game.showMissingFiles();
    }
}

} // namespace

// The voices let go of the sounds first: a voice cannot tell that its sound
// has gone.
void releaseSounds(KWELFoot& game)
{
    seam().releaseCues();
    for (const auto& sound : soundFiles)
        delete (game.*sound.first);
}

// The font, the sounds and the pictures. A missing font shows the warning
// box, any other missing file the missing-files notice; either closes the
// window, and loading goes on.
void loadAssets(KWELFoot& game)
{
    if (!sfml::openFont(game.font, assets::font)) {
        const std::string missingFont = std::string(layout::missingFilesLines) + "\nMissing font file: " +
                                        std::filesystem::path(assets::font).filename().string();
        seam().warningBox("Error", missingFont.c_str());
        game.window->close();
    }

    loadSounds(game);
    for (const auto& [texture, path] : pictureFiles)
        if (!(game.*texture).loadFromFile(path) || !endsWhole(path))
            game.showMissingFiles();
}

void KWELFoot::showMissingFiles()
{
    // One notice is enough: once the window is closed, later failures
    // neither draw nor keep the player waiting again.
    if (!window->isOpen())
        return;

    errorText.setString(layout::missingFilesLines);
    errorText.setFont(font);
    errorText.setCharacterSize(layout::hudCharacterSize);
    errorText.setFillColor(hudColour);
    errorText.setPosition({layout::missingFilesX, layout::missingFilesY});
    // Nothing has been drawn yet, but a new window's buffer holds whatever
    // the driver left in it: the notice stands on the game's black.
    window->clear();
    window->draw(errorText);
    seam().beforeDisplay(*window);
    window->display();

    // One sleep, not a watch on the process clock, which may read -1 and never get there.
    seam().sleepMillis(missingFilesNoticeMillis);

    window->close();
}
