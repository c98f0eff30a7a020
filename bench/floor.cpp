// The floor: the least a program can do to show what KWEL Pebblor shows.
// Plain SFML and the game's shipped assets, nothing of the game's own code:
// it opens the same 500 x 800 window, loads the same font, pictures and
// sounds, plays the start-up cue, and each frame clears, draws the same
// seven sprites and texts at the game's start-screen places and sizes, and
// displays. Nothing moves. The game's frame can cost no less than this one.

#include "Assets.h"
#include "Harness.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics.hpp>

#include <array>
#include <cstdio>
#include <optional>

namespace {

struct Scene {
    sf::Font font;
    sf::Texture background, foot, orthotic, barb, zapp;
    std::array<sf::Sprite, 7> sprites;
    sf::Text lives, score, record, help;
};

struct Sounds {
    std::array<sf::SoundBuffer, assets::sounds.size()> buffers;
    sf::Sound startCue;
};

void place(sf::Sprite& sprite, const sf::Texture& texture, float width, float height, float x, float y)
{
    sprite.setTexture(texture);
    const sf::FloatRect local = sprite.getLocalBounds();
    sprite.setScale(width / local.width, height / local.height);
    sprite.setPosition(x, y);
}

void setUpText(sf::Text& text, const sf::Font& font, const char* string, unsigned size, float x, float y)
{
    text.setFont(font);
    text.setString(string);
    text.setCharacterSize(size);
    text.setPosition(x, y);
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
    auto& s = scene.sprites;
    place(s[0], scene.background, 500, 800, 0, 0);
    place(s[1], scene.zapp, 100, 25, -10000, -10000);
    place(s[2], scene.barb, 400, 50, -225, 650);
    place(s[3], scene.barb, 400, 50, 325, 650);
    place(s[4], scene.foot, 100, 100, 200, 0);
    place(s[5], scene.orthotic, 100, 100, 200, 0);
    s[5].setColor(sf::Color::Transparent);
    place(s[6], scene.orthotic, 100, 100, 210, 700);

    setUpText(scene.help, scene.font,
              "Press SPACE bar to restart\nUse arrow/cursor keys to play\nBrimwick's\nKWEL Pebblor\n"
              "(c) 2023 Brimwick\nVersion 1.0, Build 1.0\n\nYou can resize window.",
              30, 70, 800.0f / 3);
    setUpText(scene.lives, scene.font, "Lives:5", 25, 5, 770);
    setUpText(scene.score, scene.font, "Score:0", 25, 125, 770);
    setUpText(scene.record, scene.font, "Record:0", 25, 1000.0f / 3, 770);
    for (sf::Text* text : {&scene.lives, &scene.score, &scene.record})
        text->setFillColor(sf::Color::Cyan);
    return true;
}

// One pass of the loop: events, clear, draw, display.
void frame(sf::RenderWindow& window, const Scene& scene, bool help, bench::FrameLog& log)
{
    sf::Event event;
    while (window.pollEvent(event))
        if (event.type == sf::Event::Closed)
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

    sf::RenderWindow window(sf::VideoMode(500, 800, 32), "KWEL Pebblor floor", sf::Style::Default);
    window.setFramerateLimit(options.mode == "frames" ? 0 : 60);

    Scene scene;
    if (!scene.font.loadFromFile(assets::font)) {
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
        sounds->startCue.setBuffer(sounds->buffers[0]);
        sounds->startCue.play();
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
