// The floor: the least a program can do to show what KWEL Pebblor shows.
// Plain SFML and the game's shipped assets, nothing of the game's own code
// but its tables of files and layout (Assets.h, Layout.h): it opens a window
// of the field's size, loads the same font, pictures and sounds, plays the
// start-up cue, and each frame clears, draws the same seven sprites and texts
// at the game's start-screen places and sizes, and displays. Nothing moves.
// The game's frame can cost no less than this one. Colours cost nothing to
// draw, so the sprites and texts keep SFML's plain white: the worn orthotic
// shows over the foot, where the game draws it see-through.

#include "Assets.h"
#include "Harness.h"
#include "Layout.h"
#include "SfmlCompat.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics.hpp>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Scene {
    sf::Font font;
    sf::Texture background, foot, orthotic, barb, zapp;
    std::vector<sf::Sprite> sprites;
    sf::Text lives = sfml::makeText(font);
    sf::Text score = sfml::makeText(font);
    sf::Text record = sfml::makeText(font);
    sf::Text help = sfml::makeText(font);
};

struct Sounds {
    std::array<sf::SoundBuffer, assets::sounds.size()> buffers;
    std::optional<sf::Sound> startCue;
};

void place(std::vector<sf::Sprite>& sprites, const sf::Texture& texture, const layout::Box& box)
{
    sf::Sprite& sprite = sprites.emplace_back(texture);
    const sfml::Edges local = sfml::edges(sprite.getLocalBounds());
    sprite.setScale({box.width / local.width, box.height / local.height});
    sprite.setPosition({box.left, box.top});
}

void setUpText(sf::Text& text, const std::string& string, unsigned size, float x, float y)
{
    text.setString(string);
    text.setCharacterSize(size);
    text.setPosition({x, y});
}

bool loadScene(Scene& scene)
{
    const bool loaded = scene.background.loadFromFile(assets::background) &&
                        scene.foot.loadFromFile(assets::foot) &&
                        scene.orthotic.loadFromFile(assets::orthotic) &&
                        scene.barb.loadFromFile(assets::barb) && scene.zapp.loadFromFile(assets::zapp);
    if (!loaded)
        return false;

    // In the game's drawing order: background, zapp, barbs, foot, worn and target orthotic.
    namespace start = layout::startScreen;
    auto& s = scene.sprites;
    place(s, scene.background, start::background);
    place(s, scene.zapp, start::zapp);
    place(s, scene.barb, start::leftBarb);
    place(s, scene.barb, start::rightBarb);
    place(s, scene.foot, start::foot);
    place(s, scene.orthotic, start::wornOrthotic);
    place(s, scene.orthotic, start::targetOrthotic);

    // A first run's HUD: every life, no score, no record.
    const unsigned hudSize = layout::hudCharacterSize;
    setUpText(scene.help, layout::helpLines, layout::helpCharacterSize, layout::helpX, layout::helpY);
    setUpText(scene.lives, layout::livesLabel + std::to_string(startingLives), hudSize, layout::livesX,
              layout::hudY);
    setUpText(scene.score, std::string(layout::scoreLabel) + "0", hudSize, layout::scoreX, layout::hudY);
    setUpText(scene.record, std::string(layout::recordLabel) + "0", hudSize, layout::recordX, layout::hudY);
    return true;
}

// One pass of the loop: events, clear, draw, display.
void frame(sf::RenderWindow& window, const Scene& scene, bool help, bench::FrameLog& log)
{
    GameEvent event;
    while (sfml::pollEvent(window, event))
        if (event.type == GameEvent::Type::Closed)
            window.close();
    window.clear(sf::Color::Black);
    for (const sf::Sprite& sprite : scene.sprites)
        window.draw(sprite);
    window.draw(scene.score);
    window.draw(scene.lives);
    window.draw(scene.record);
    if (help)
        window.draw(scene.help);
    log.shown();
    window.display();
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Options options = bench::parseOptions(argc, argv);
    if (options.mode == "drag" || options.slowFsync > 0) {
        std::fputs("floor: the floor saves nothing, so it has no drag to measure\n", stderr);
        return 2;
    }
    const bool help = options.scene == "start";

    const std::shared_ptr<sf::RenderWindow> shown =
        sfml::makeWindow({playFieldWidth, playFieldHeight}, "KWEL Pebblor floor", sf::Style::Default);
    sf::RenderWindow& window = *shown;
    window.setFramerateLimit(options.mode == "frames" ? 0 : 60);

    Scene scene;
    if (!sfml::openFont(scene.font, assets::font)) {
        std::fputs("floor: cannot load the font; run from a folder holding the game's resources\n", stderr);
        return 1;
    }
    // The game cannot do without its sounds, so the floor loads them too and
    // plays the start-up cue; --silent leaves the audio device closed, to
    // show what it costs.
    std::optional<Sounds> sounds;
    if (!options.silent) {
        sounds.emplace();
        for (std::size_t i = 0; i < sounds->buffers.size(); ++i)
            if (!sounds->buffers[i].loadFromFile(assets::sounds[i]))
                return 1;
    }
    if (!loadScene(scene)) {
        std::fputs("floor: cannot load the pictures\n", stderr);
        return 1;
    }
    if (sounds) {
        sounds->startCue.emplace(sounds->buffers[0]);
        sounds->startCue->play();
    }

    if (options.mode == "startup") {
        bench::FrameLog log(1);
        frame(window, scene, help, log);
        bench::report("seconds_to_first_frame", bench::secondsSinceLaunch());
        bench::dumpCallgrind("first frame shown");
        return 0;
    }

    const bool capped = options.mode == "capped";
    const std::size_t frames = capped ? static_cast<std::size_t>(options.seconds * 60 * 2)
                                      : static_cast<std::size_t>(options.frames);
    bench::FrameLog log(frames);
    for (int i = 0; i < (capped ? 60 : options.warmup); ++i)
        frame(window, scene, help, log);

    if (options.attribute && !bench::attributeAllocations())
        return 1;
    bench::Measurement measurement;
    bench::measurePasses(measurement, log, capped, options.seconds, frames,
                         [&] { frame(window, scene, help, log); });

    measurement.report(log.framesShown(), options.attribute);
    log.reportAndWrite(capped, options.trace);
    return 0;
}
